#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The device tiles' readings of their samplers and models, for the views: texts and colour names
// (mapped through SystemColors.named), from a reading (undefined before the first).
class DeviceFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // { symbol, title, tint, value, unit, caption, help }.
    Q_INVOKABLE QVariantMap batteryHealth(const QVariant& reading) const;
    Q_INVOKABLE QVariantMap power(const QVariant& reading) const;
    // `access` "notAsked", "allowed" or "denied".
    Q_INVOKABLE QVariantMap bluetooth(const QString& access, const QVariant& reading) const;
    // { symbol, title, tint, bars, headline, caption, help }.
    Q_INVOKABLE QVariantMap wifi(const QVariant& reading, bool isUnavailable) const;
    // { title, headline, caption, help } of a list of VolumeInfo.
    Q_INVOKABLE QVariantMap volumes(const QVariant& list) const;
    // "150%" for 1.5 cores.
    Q_INVOKABLE QString coresPercent(double cores) const;
    // "20%" for a sound output's volume of 0.2, as the sound server's tools print it.
    Q_INVOKABLE QString volumeLevel(double fraction) const;
    // The top-apps tile's tooltip for a list of ProcessUsage (undefined before the first).
    Q_INVOKABLE QString topAppsHelp(const QVariant& list) const;
    // A DisplayInfo of the primary screen now; undefined without a screen.
    Q_INVOKABLE QVariant display() const;
};

} // namespace quorvelle
