/*
 * Gives the stored time, which stands still until the test changes it.
 */
#include "FakeClock.h"

#include <utility>

namespace testing_support {

FakeClock::FakeClock(QDateTime now)
    : current(std::move(now))
{
}

QDateTime FakeClock::now() const
{
    return current;
}

} // namespace testing_support
