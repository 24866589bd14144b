#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <limits>

namespace quorvelle {

// The longest bar the screen allows, in points. No limit until the bar panel has measured its screen.
class BarLimits : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the widget context")
    Q_PROPERTY(double maxLength READ maxLength WRITE setMaxLength NOTIFY maxLengthChanged)
public:
    static constexpr double noLimit = std::numeric_limits<double>::max();

    using QObject::QObject;

    [[nodiscard]] double maxLength() const { return m_maxLength; }
    // Observers hear only of a different value.
    void setMaxLength(double length);

    // The factor that fits entries `naturalLength` long in total (without the bar's padding) under
    // the limit `maxLength`, never below 0.6. The limit is an argument so that a binding calling
    // this with `maxLength` follows it: fitScale(length, barLimits.maxLength).
    Q_INVOKABLE double fitScale(double naturalLength, double maxLength) const;
    // The bar's length before its scale, cut so the bar as drawn stays within `maxLength`.
    Q_INVOKABLE double drawnLength(double naturalLength, double maxLength) const;

signals:
    void maxLengthChanged();

private:
    double m_maxLength = noLimit;
};

} // namespace quorvelle
