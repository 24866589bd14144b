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

    // How many lines entries `naturalLength` long in one line (without the bar's padding) take
    // under the limit `maxLength`: more than one only where 60 % of one line would not fit.
    Q_INVOKABLE int lines(double naturalLength, double maxLength) const;
    // The factor that fits entries `naturalLength` long in their longest line (without the bar's
    // padding) under the limit `maxLength`, not below 0.6 in one line. The limit is an argument so
    // that a binding calling this with `maxLength` follows it: fitScale(length, barLimits.maxLength, 1).
    Q_INVOKABLE double fitScale(double naturalLength, double maxLength, int lines = 1) const;
    // The length of the bar's window along the bar for a bar whose window would be `length` long:
    // never more than the screen the limit was measured on, so no part of the window is off it.
    Q_INVOKABLE double panelLength(double length, double maxLength) const;

signals:
    void maxLengthChanged();

private:
    double m_maxLength = noLimit;
};

} // namespace quorvelle
