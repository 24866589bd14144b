#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The system tiles' readings of the monitor's numbers, for the views: byte texts in the user's
// locale, percentages and the thresholds at which a tile turns red.
class TileFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // "1.2 MB", "Zero KB"; the number and the unit apart ("1.2", "MB").
    Q_INVOKABLE QString byteCount(double bytes) const;
    Q_INVOKABLE QString byteCountNumber(double bytes) const;
    Q_INVOKABLE QString byteCountUnit(double bytes) const;
    // "1.2 MB/s".
    Q_INVOKABLE QString rate(double bytesPerSecond) const;
    Q_INVOKABLE int percent(double fraction) const;
    Q_INVOKABLE bool isGaugeHigh(double fraction) const;
    Q_INVOKABLE double memoryFraction(double usedBytes, double totalBytes) const;
    Q_INVOKABLE double diskUsedFraction(double freeBytes, double totalBytes) const;
    Q_INVOKABLE bool isDiskNearlyFull(double usedFraction) const;
    // The top of a chart's scale; `maximum` undefined (or not a number) scales automatically.
    Q_INVOKABLE double chartScale(const QVariantList& series, const QVariant& maximum) const;
};

} // namespace quorvelle
