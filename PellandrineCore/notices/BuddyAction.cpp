/*
 * Builds each kind of action through its own factory, then words, compares and hashes it by that
 * kind. A factory sets only the payload its kind uses and leaves the others at their defaults.
 * Equality and qHash look at the kind and then at that same payload; they must keep agreeing, or
 * equal actions would get different hashes. A new kind needs a case in label and in both of these.
 */
#include "BuddyAction.h"

#include <QtCore/QHashFunctions>

namespace pellandrine {

BuddyAction BuddyAction::join(const QUrl& url)
{
    BuddyAction action(Kind::join);
    action.m_url = url;
    return action;
}

BuddyAction BuddyAction::openAgent(AgentKind agent)
{
    BuddyAction action(Kind::openAgent);
    action.m_agent = agent;
    return action;
}

BuddyAction BuddyAction::snooze(int minutes)
{
    BuddyAction action(Kind::snooze);
    action.m_minutes = minutes;
    return action;
}

BuddyAction BuddyAction::openDiskCleanup()
{
    return BuddyAction(Kind::openDiskCleanup);
}

BuddyAction BuddyAction::openInbox()
{
    return BuddyAction(Kind::openInbox);
}

QString BuddyAction::label() const
{
    switch (m_kind) {
    case Kind::join:
        return QStringLiteral("Join");
    case Kind::openAgent:
        return QStringLiteral("Open");
    case Kind::snooze:
        return QStringLiteral("Snooze ") + QString::number(m_minutes) + QStringLiteral(" min");
    case Kind::openDiskCleanup:
        return QStringLiteral("Clean Up");
    case Kind::openInbox:
        return QStringLiteral("Show");
    }
    // Reached only by a value outside the enum; with no default case, a compiler can warn when a
    // kind is left out.
    return {};
}

bool operator==(const BuddyAction& a, const BuddyAction& b)
{
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case BuddyAction::Kind::join:
        return a.m_url == b.m_url;
    case BuddyAction::Kind::openAgent:
        return a.m_agent == b.m_agent;
    case BuddyAction::Kind::snooze:
        return a.m_minutes == b.m_minutes;
    case BuddyAction::Kind::openDiskCleanup:
    case BuddyAction::Kind::openInbox:
        return true;
    }
    return true;
}

size_t qHash(const BuddyAction& action, size_t seed) noexcept
{
    // The kind goes into the seed first; without it, the two kinds that carry no payload would
    // hash alike.
    seed = ::qHash(static_cast<int>(action.kind()), seed);
    switch (action.kind()) {
    case BuddyAction::Kind::join:
        return ::qHash(action.url(), seed);
    case BuddyAction::Kind::openAgent:
        // Left unqualified so that AgentKind's own namespace is searched. The int calls need `::`,
        // because the qHash of this namespace hides the global ones.
        return qHash(action.agent(), seed);
    case BuddyAction::Kind::snooze:
        return ::qHash(action.minutes(), seed);
    case BuddyAction::Kind::openDiskCleanup:
    case BuddyAction::Kind::openInbox:
        break;
    }
    return seed;
}

} // namespace pellandrine
