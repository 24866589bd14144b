/*
 * Weighs a transfer's elapsed time against its received bytes.
 */
#include "CopyPace.h"

namespace pellandrine {

std::chrono::milliseconds CopyPace::allowed(qint64 received)
{
    // Multiplying before dividing keeps part-megabytes: 512 KiB earns 500 ms.
    return kGrace + std::chrono::milliseconds(qMax<qint64>(received, 0) * 1000 / kBytesPerSecond);
}

bool CopyPace::inTime(std::chrono::milliseconds elapsed, qint64 received)
{
    return elapsed <= allowed(received);
}

} // namespace pellandrine
