#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The weather views' texts and symbols, from the model's values as QML has them (undefined for a
// missing value).
class WeatherText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // "22°", or "—" without a temperature.
    Q_INVOKABLE QString degrees(const QVariant& temperature) const;
    // "H 17°  L 9°", or empty unless both are known.
    Q_INVOKABLE QString highLow(const QVariant& high, const QVariant& low) const;
    // The symbol name of a weather code ("cloud.sun" without one).
    Q_INVOKABLE QString symbol(const QVariant& code) const;
    // The weather animation's "kind" input for a code.
    Q_INVOKABLE int animationKind(const QVariant& code) const;
    // "London, United Kingdom", or the name alone for a place without a country.
    Q_INVOKABLE QString placeLine(const QVariantMap& place) const;
};

} // namespace quorvelle
