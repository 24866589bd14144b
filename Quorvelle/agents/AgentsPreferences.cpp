#include "AgentsPreferences.h"

namespace quorvelle {

// Keys are the property names.
AgentsPreferences::AgentsPreferences(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_agentsEnabled(defaults, QStringLiteral("agentsEnabled"), true, this, &AgentsPreferences::agentsEnabledChanged)
    , m_agentNotifications(defaults, QStringLiteral("agentNotifications"), true, this,
                           &AgentsPreferences::agentNotificationsChanged)
{
}

} // namespace quorvelle
