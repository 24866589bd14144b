#pragma once

#include "DiskCounters.h"

#include <QtCore/QList>
#include <QtCore/QObject>

#include <optional>

namespace pellandrine {

// Bytes read and written per second between two disk-counter readings.
struct DiskRates {
    Q_GADGET
    Q_PROPERTY(double readPerSecond MEMBER readPerSecond)
    Q_PROPERTY(double writePerSecond MEMBER writePerSecond)
public:
    double readPerSecond = 0;
    double writePerSecond = 0;

    // The rates from `previous` to `current`: nothing without a previous reading, when either
    // counter went back (a disk was removed), or when no time passed on the monotonic clock.
    [[nodiscard]] static std::optional<DiskRates> between(
        const std::optional<DiskCounters>& previous, const DiskCounters& current);

    // Preview rates from two lists in megabytes per second, paired up to the shorter list.
    [[nodiscard]] static QList<DiskRates> series(const QList<double>& readMegabytes, const QList<double>& writeMegabytes);

    friend bool operator==(const DiskRates&, const DiskRates&) = default;
};

} // namespace pellandrine
