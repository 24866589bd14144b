/*
 * Builds the tile's reading from two kernel texts. The meminfo text is required and gives the
 * share in use and the swap; the stall text is optional and affects only the level.
 */
#include "PressureReading.h"

#include "MemoryInfo.h"

#include <algorithm>

namespace pellandrine {

namespace {

// SwapTotal − SwapFree in bytes; nothing unless both are well formed and free is within total.
std::optional<quint64> pressureReadingSwapUsed(QByteArrayView procMeminfo)
{
    const auto swap = MemoryInfo::bytes(procMeminfo, "SwapTotal:", "SwapFree:");
    if (!swap || swap->second > swap->first)
        return std::nullopt;
    return swap->first - swap->second;
}

} // namespace

std::optional<PressureReading> PressureReading::read(
    QByteArrayView procMeminfo, std::optional<QByteArrayView> pressureStall)
{
    const auto memory = MemoryInfo::parse(procMeminfo);
    // A total of zero would make the fraction below a division by zero.
    if (!memory || memory->totalBytes == 0)
        return std::nullopt;
    PressureReading reading;
    reading.level = pressureStall ? MemoryPressure::fromPressureStall(*pressureStall) : MemoryPressure::normal;
    reading.fraction = std::clamp(double(memory->usedBytes()) / double(memory->totalBytes), 0.0, 1.0);
    // Unusable swap lines cost only the swap figure; the rest of the reading stands.
    reading.swapUsedBytes = pressureReadingSwapUsed(procMeminfo).value_or(0);
    return reading;
}

} // namespace pellandrine
