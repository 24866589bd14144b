/*
 * Finds one interface's line in the text of /proc/net/wireless and reads its signal and noise
 * levels. Both go through the same dBm parser, and a level it refuses leaves just that member
 * empty, while a missing or short line gives no result at all.
 */
#include "WirelessStats.h"

#include "ProcText.h"

namespace pellandrine {

namespace {

// "-40." or "-40": a dBm figure between -255 and -1. Anything else (0, the old unsigned scale,
// -256 for "not measured", text) is no figure.
std::optional<int> wirelessStatsDbm(QByteArrayView field)
{
    if (field.endsWith('.'))
        field.chop(1);
    if (!field.startsWith('-'))
        return std::nullopt;
    const auto magnitude = ProcText::number(field.sliced(1));
    if (!magnitude || *magnitude < 1 || *magnitude > 255)
        return std::nullopt;
    return -int(*magnitude);
}

} // namespace

std::optional<WirelessStats> WirelessStats::parse(QByteArrayView procNetWireless, QByteArrayView interface)
{
    if (interface.isEmpty())
        return std::nullopt;
    for (const QByteArrayView line : ProcText::lines(procNetWireless)) {
        const qsizetype colon = line.indexOf(':');
        // The whole trimmed name must match, so "wlan1" does not pick up the line of "wlan10".
        if (colon < 0 || ProcText::trimmed(line.first(colon)) != interface)
            continue;
        const auto fields = ProcText::fields(line.sliced(colon + 1));
        if (fields.size() < 4)
            return std::nullopt;
        return WirelessStats{wirelessStatsDbm(fields[2]), wirelessStatsDbm(fields[3])};
    }
    return std::nullopt;
}

} // namespace pellandrine
