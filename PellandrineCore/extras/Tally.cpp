/*
 * Steps a count by one, with 0 as the floor going down and the largest qint64 as the ceiling going
 * up.
 */
#include "Tally.h"

#include <limits>

namespace pellandrine::Tally {

qint64 minusOne(qint64 count)
{
    return count > 0 ? count - 1 : 0;
}

qint64 plusOne(qint64 count)
{
    return count < std::numeric_limits<qint64>::max() ? count + 1 : count;
}

} // namespace pellandrine::Tally
