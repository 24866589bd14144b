#include "CounterRate.h"

namespace pellandrine::CounterRate {

std::optional<double> rate(quint64 previous, quint64 current, double seconds)
{
    // Written so that not-a-number fails the test too.
    if (current < previous || !(seconds > 0))
        return std::nullopt;
    return double(current - previous) / seconds;
}

} // namespace pellandrine::CounterRate
