/*
 * Filters /proc/diskstats down to the given disks and adds up their sectors as byte totals. The
 * caller's clock value goes into the result unchanged.
 */
#include "DiskCounters.h"

#include "ProcText.h"

#include <limits>

namespace pellandrine {

namespace {

constexpr quint64 kDiskCountersSectorBytes = 512;

// Both steps are tested against the maximum before they run, so neither can wrap; a wrapped total
// would look like a counter that went back.
quint64 diskCountersAdd(quint64 total, quint64 sectors)
{
    constexpr quint64 most = std::numeric_limits<quint64>::max();
    const quint64 bytes = sectors > most / kDiskCountersSectorBytes ? most : sectors * kDiskCountersSectorBytes;
    return bytes > most - total ? most : total + bytes;
}

} // namespace

std::optional<DiskCounters> DiskCounters::parse(
    QByteArrayView procDiskstats, const QSet<QString>& disks, quint64 uptimeNanoseconds)
{
    DiskCounters counters{0, 0, uptimeNanoseconds};
    bool answered = false;
    for (const QByteArrayView line : ProcText::lines(procDiskstats)) {
        const auto fields = ProcText::fields(line);
        // The name is at index 2 and the sector counts at 5 and 9, so ten fields are the least
        // that can be indexed.
        if (fields.size() < 10)
            continue;
        // /sys/block spells a "/" in a device name as "!" ("cciss/c0d0" is "cciss!c0d0").
        QString name = QString::fromUtf8(fields[2]);
        name.replace(QLatin1Char('/'), QLatin1Char('!'));
        if (!disks.contains(name))
            continue;
        const auto sectorsRead = ProcText::number(fields[5]);
        const auto sectorsWritten = ProcText::number(fields[9]);
        if (!sectorsRead || !sectorsWritten)
            continue;
        counters.read = diskCountersAdd(counters.read, *sectorsRead);
        counters.written = diskCountersAdd(counters.written, *sectorsWritten);
        answered = true;
    }
    // Tells disks with no traffic yet, a valid 0, from no usable line.
    if (!answered)
        return std::nullopt;
    return counters;
}

} // namespace pellandrine
