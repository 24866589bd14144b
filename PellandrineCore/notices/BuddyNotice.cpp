#include "BuddyNotice.h"

#include <algorithm>
#include <utility>

namespace pellandrine {

BuddyNotice::BuddyNotice(QString id, BuddyRule rule, QString title, QString detail, QList<BuddyAction> actions,
    std::optional<QString> sessionID, QDateTime date, std::optional<QDateTime> expiresAt)
    : m_id(std::move(id))
    , m_rule(rule)
    , m_title(std::move(title))
    , m_detail(std::move(detail))
    , m_actions(std::move(actions))
    , m_sessionID(std::move(sessionID))
    , m_date(std::move(date))
    , m_expiresAt(std::move(expiresAt))
{
    if (m_actions.size() > maxActions)
        m_actions.remove(maxActions, m_actions.size() - maxActions);
}

BuddyNotice BuddyNotice::merged(const BuddyNotice& other) const
{
    const bool selfIsBase = priority() > other.priority();
    BuddyNotice result = selfIsBase ? *this : other;
    const BuddyNotice& secondary = selfIsBase ? other : *this;
    result.m_detail += QStringLiteral(" Also: ") + secondary.m_title + QLatin1Char('.');
    result.m_date = std::max(m_date, other.m_date);
    return result;
}

bool BuddyNotice::queueOrder(const BuddyNotice& a, qsizetype positionA, const BuddyNotice& b, qsizetype positionB)
{
    if (a.priority() != b.priority())
        return a.priority() > b.priority();
    return positionA < positionB;
}

void BuddyNotice::sortInQueueOrder(QList<BuddyNotice>& notices)
{
    // A stable sort keeps the earlier place first among equals, so comparing every pair as if
    // from the same place is the whole order, without pairing each notice with its position.
    std::stable_sort(notices.begin(), notices.end(),
        [](const BuddyNotice& a, const BuddyNotice& b) { return queueOrder(a, 0, b, 0); });
}

} // namespace pellandrine
