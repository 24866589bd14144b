/*
 * Adds up the sizes in one finding; an empty list gives zero.
 */
#include "DiskFinding.h"

namespace pellandrine {

qint64 DiskFinding::bytes() const
{
    qint64 total = 0;
    for (const CleanupItem& item : items)
        total += item.bytes;
    return total;
}

} // namespace pellandrine
