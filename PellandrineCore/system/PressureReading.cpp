#include "PressureReading.h"

#include "MemoryInfo.h"
#include "ProcText.h"

#include <algorithm>
#include <limits>

namespace pellandrine {

namespace {

// "SwapTotal:  8388604 kB" and "SwapFree: …" in bytes; nothing unless both are well formed.
std::optional<quint64> pressureReadingSwapUsed(QByteArrayView procMeminfo)
{
    std::optional<quint64> total;
    std::optional<quint64> free;
    for (const QByteArrayView line : ProcText::lines(procMeminfo)) {
        const QList<QByteArrayView> fields = ProcText::fields(line);
        if (fields.size() != 3 || fields[2] != "kB")
            continue;
        std::optional<quint64>* target = fields[0] == "SwapTotal:" ? &total
            : fields[0] == "SwapFree:"                             ? &free
                                                                   : nullptr;
        if (!target)
            continue;
        const auto kilobytes = ProcText::number(fields[1]);
        if (!kilobytes || *kilobytes > std::numeric_limits<quint64>::max() / 1024)
            return std::nullopt;
        *target = *kilobytes * 1024;
    }
    if (!total || !free || *free > *total)
        return std::nullopt;
    return *total - *free;
}

} // namespace

std::optional<PressureReading> PressureReading::read(
    QByteArrayView procMeminfo, std::optional<QByteArrayView> pressureStall)
{
    const auto memory = MemoryInfo::parse(procMeminfo);
    if (!memory || memory->totalBytes == 0)
        return std::nullopt;
    PressureReading reading;
    reading.level = pressureStall ? MemoryPressure::fromPressureStall(*pressureStall) : MemoryPressure::normal;
    reading.fraction = std::clamp(double(memory->usedBytes()) / double(memory->totalBytes), 0.0, 1.0);
    reading.swapUsedBytes = pressureReadingSwapUsed(procMeminfo).value_or(0);
    return reading;
}

} // namespace pellandrine
