/*
 * Turns the summed processor line of /proc/stat into busy and total ticks, and two such readings
 * into a load. The first field must be exactly "cpu", so the per-processor "cpu0" lines do not
 * match.
 */
#include "CpuTicks.h"

#include "ProcText.h"

namespace pellandrine {

std::optional<CpuTicks> CpuTicks::parse(QByteArrayView procStat)
{
    for (const QByteArrayView line : ProcText::lines(procStat)) {
        const QList<QByteArrayView> fields = ProcText::fields(line);
        if (fields.isEmpty() || fields.first() != "cpu")
            continue;
        // user nice system idle iowait irq softirq steal guest guest_nice; the guest times are
        // already inside user and nice.
        quint64 values[8] = {};
        // Counters that a shorter line lacks stay 0; fields past the eighth are ignored.
        const qsizetype count = std::min<qsizetype>(fields.size() - 1, 8);
        if (count < 4)
            return std::nullopt;
        for (qsizetype i = 0; i < count; ++i) {
            const auto value = ProcText::number(fields[i + 1]);
            if (!value)
                return std::nullopt;
            values[i] = *value;
        }
        CpuTicks ticks;
        ticks.busy = values[0] + values[1] + values[2] + values[5] + values[6] + values[7];
        ticks.total = ticks.busy + values[3] + values[4];
        return ticks;
    }
    return std::nullopt;
}

std::optional<double> CpuTicks::loadSince(const CpuTicks& earlier) const
{
    if (total <= earlier.total || busy < earlier.busy)
        return std::nullopt;
    // Busy 100 to 150 and total 1000 to 1200 give 50 / 200 = 0.25. The test above keeps these
    // unsigned differences from wrapping.
    return double(busy - earlier.busy) / double(total - earlier.total);
}

} // namespace pellandrine
