/*
 * Picks two named amounts out of text laid out like /proc/meminfo and gives them in bytes. The
 * parser for total and available memory is one use of the general lookup, which needs both keys.
 */
#include "MemoryInfo.h"

#include "ProcText.h"

#include <limits>

namespace pellandrine {

std::optional<MemoryInfo> MemoryInfo::parse(QByteArrayView procMeminfo)
{
    const auto both = bytes(procMeminfo, "MemTotal:", "MemAvailable:");
    if (!both)
        return std::nullopt;
    return MemoryInfo{both->first, both->second};
}

std::optional<std::pair<quint64, quint64>> MemoryInfo::bytes(QByteArrayView procMeminfo, QByteArrayView firstKey,
                                                             QByteArrayView secondKey)
{
    std::optional<quint64> first;
    std::optional<quint64> second;
    for (const QByteArrayView line : ProcText::lines(procMeminfo)) {
        const QList<QByteArrayView> fields = ProcText::fields(line);
        // Lines without a unit, such as the huge page counts, have two fields and are skipped.
        if (fields.size() != 3 || fields[2] != "kB")
            continue;
        std::optional<quint64>* target = fields[0] == firstKey ? &first
            : fields[0] == secondKey                            ? &second
                                                                : nullptr;
        if (!target)
            continue;
        const auto kilobytes = ProcText::number(fields[1]);
        // The limit keeps the multiplication from wrapping. An unreadable amount for a wanted key
        // fails the whole lookup; 2048 kB becomes 2097152.
        if (!kilobytes || *kilobytes > std::numeric_limits<quint64>::max() / 1024)
            return std::nullopt;
        *target = *kilobytes * 1024;
    }
    if (!first || !second)
        return std::nullopt;
    return std::pair{*first, *second};
}

} // namespace pellandrine
