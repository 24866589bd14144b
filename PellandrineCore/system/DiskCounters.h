#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Bytes read and written since start-up over the machine's physical disks, and the monotonic
// clock when they were read.
struct DiskCounters {
    quint64 read = 0;
    quint64 written = 0;
    quint64 uptimeNanoseconds = 0;

    // Sums the sectors read and written (fields 6 and 10 of each line, 512 bytes each whatever the
    // disk's own sector size) of /proc/diskstats over the devices named in `disks`: the entries of
    // /sys/block that have a "device" link, so partitions, loop devices, device-mapper and RAID
    // volumes, whose traffic is already counted on their disks, are left out. A line that is short
    // or whose counters are not numbers is skipped; totals stop at the largest number. Nothing
    // when no disk's line was read.
    [[nodiscard]] static std::optional<DiskCounters> parse(
        QByteArrayView procDiskstats, const QSet<QString>& disks, quint64 uptimeNanoseconds);

    friend bool operator==(const DiskCounters&, const DiskCounters&) = default;
};

} // namespace pellandrine
