/*
 * Derives a battery's capacity percentage and its service verdict from optional figures, and turns
 * the verdict into text and back. The functions keep no state; the result of
 * maximumCapacityPercent has the form conditionFor takes, so a missing figure can pass straight
 * through.
 */
#include "BatteryHealth.h"

#include <algorithm>
#include <cmath>

namespace pellandrine {

QString BatteryHealth::text(Condition condition)
{
    return condition == Condition::serviceRecommended ? QStringLiteral("Service recommended") : QStringLiteral("Normal");
}

std::optional<BatteryHealth::Condition> BatteryHealth::conditionFromText(const QString& text)
{
    // Matched exactly, case included: these literals must stay equal to those in `text`, or a
    // condition no longer survives the round trip.
    if (text == QStringLiteral("Normal"))
        return Condition::normal;
    if (text == QStringLiteral("Service recommended"))
        return Condition::serviceRecommended;
    return std::nullopt;
}

std::optional<int> BatteryHealth::maximumCapacityPercent(
    std::optional<int> nominal, std::optional<int> raw, std::optional<int> design)
{
    if (!design || *design < 1)
        return std::nullopt;
    // A nominal figure that is present wins even when it is below 1; raw is not tried then.
    const std::optional<int> charge = nominal ? nominal : raw;
    if (!charge || *charge < 1)
        return std::nullopt;
    // std::round takes halves away from zero.
    const double percent = std::round(double(*charge) * 100 / double(*design));
    // 4550 of 5000 gives 91; 5200 of 5000 gives 104, held at 100.
    return int(std::min(percent, 100.0));
}

BatteryHealth::Condition BatteryHealth::conditionFor(std::optional<int> maximumCapacity, const std::optional<QString>& health,
                                                  const std::optional<QString>& healthCondition, bool permanentFailure)
{
    if (permanentFailure)
        return Condition::serviceRecommended;
    if (healthCondition && !healthCondition->isEmpty())
        return Condition::serviceRecommended;
    if (health && *health == QStringLiteral("Poor"))
        return Condition::serviceRecommended;
    // An unknown capacity does not count against the battery; 79 recommends service, 80 does not.
    if (maximumCapacity && *maximumCapacity < 80)
        return Condition::serviceRecommended;
    return Condition::normal;
}

} // namespace pellandrine
