#include "GpuLoad.h"

#include "ProcText.h"

#include <algorithm>

namespace pellandrine::GpuLoad {

std::optional<double> busiest(const QList<QByteArray>& busyPercentTexts)
{
    std::optional<double> highest;
    for (const QByteArray& text : busyPercentTexts) {
        const auto percent = ProcText::number(ProcText::trimmed(text));
        if (!percent)
            continue;
        const double fraction = std::min(double(*percent) / 100, 1.0);
        highest = std::max(highest.value_or(0.0), fraction);
    }
    return highest;
}

} // namespace pellandrine::GpuLoad
