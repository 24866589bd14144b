/*
 * Gives the three-step risk scale its list of cases, a checked conversion from a plain number and
 * the word shown for each step.
 */
#include "CleanupRisk.h"

namespace pellandrine {

const QList<CleanupRisk>& CleanupRisk::allCases()
{
    static const QList<CleanupRisk> all{safe, review, careful};
    return all;
}

std::optional<CleanupRisk> CleanupRisk::fromRawValue(int raw)
{
    // Relies on the values running from safe to careful without gaps.
    if (raw < int(safe) || raw > int(careful))
        return std::nullopt;
    return CleanupRisk(Value(raw));
}

QString CleanupRisk::label() const
{
    switch (m_value) {
    case safe:
        return QStringLiteral("Safe");
    case review:
        return QStringLiteral("Review");
    case careful:
        return QStringLiteral("Careful");
    }
    return {};
}

} // namespace pellandrine
