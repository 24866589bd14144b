/*
 * Converts stored numbers to a status and refuses those outside the four known values.
 */
#include "AgentStatus.h"

#include <cmath>

namespace pellandrine {

std::optional<AgentStatus> AgentStatus::fromRawValue(qint64 raw)
{
    // The bounds are the first and last enumerators, so the values must stay contiguous.
    if (raw < needsInput || raw > idle)
        return std::nullopt;
    return AgentStatus(static_cast<Value>(raw));
}

std::optional<AgentStatus> AgentStatus::fromJson(const QJsonValue& json, QString* error)
{
    // Range first: casting a huge double to an integer is undefined.
    const double number = json.toDouble(-1);
    // The truncation test refuses fractions: 1.5 fails, while 2.0 is finished.
    if (json.isDouble() && number >= 0 && number <= 3 && std::trunc(number) == number)
        return AgentStatus(static_cast<Value>(number));
    if (error)
        *error = QStringLiteral("expected an agent status from 0 to 3");
    return std::nullopt;
}

} // namespace pellandrine
