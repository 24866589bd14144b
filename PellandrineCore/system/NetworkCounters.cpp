/*
 * Sums the byte counts of /proc/net/dev over the chosen interfaces and turns two such sums into
 * rates. The counts only grow between resets, so a rate needs an earlier reading, which the caller
 * keeps and passes to ratesSince.
 */
#include "NetworkCounters.h"

#include "ProcText.h"

#include <algorithm>

namespace pellandrine {

std::optional<NetworkCounters> NetworkCounters::parse(QByteArrayView procNetDev)
{
    NetworkCounters counters;
    bool sawInterface = false;
    for (const QByteArrayView line : ProcText::lines(procNetDev)) {
        // "  eth0: 1234 5 0 0 0 0 0 0 5678 ..."; old kernels glue the first count to the colon.
        const qsizetype colon = line.indexOf(':');
        // The heading lines have no colon and drop out here.
        if (colon < 0)
            continue;
        const QByteArrayView name = ProcText::trimmed(line.first(colon));
        const QList<QByteArrayView> fields = ProcText::fields(line.sliced(colon + 1));
        if (name.isEmpty() || fields.size() < 16)
            continue;
        const auto received = ProcText::number(fields[0]);
        // Eight receive columns come first, so field 8 is the first transmit column, the bytes
        // sent.
        const auto sent = ProcText::number(fields[8]);
        if (!received || !sent)
            continue;
        // Set before the name filter, so a machine with only loopback gives zero counts, not
        // nothing.
        sawInterface = true;
        if (!countsInterface(QString::fromLatin1(name)))
            continue;
        counters.received += *received;
        counters.sent += *sent;
    }
    if (!sawInterface)
        return std::nullopt;
    return counters;
}

bool NetworkCounters::countsInterface(QStringView name)
{
    static const char* const prefixes[] = {"en", "eth", "wl", "ww"};
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* prefix) { return name.startsWith(QLatin1String(prefix)); });
}

std::optional<std::pair<double, double>> NetworkCounters::ratesSince(const NetworkCounters& earlier,
                                                                     double seconds) const
{
    // The counts are unsigned: without this check a smaller later count would wrap to a huge rate.
    if (received < earlier.received || sent < earlier.sent)
        return std::nullopt;
    const double dt = std::max(seconds, 0.1);
    return std::pair{double(received - earlier.received) / dt, double(sent - earlier.sent) / dt};
}

} // namespace pellandrine
