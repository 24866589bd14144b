#pragma once

#include "storage/StoredSetting.h"

#include <QtCore/QObject>

namespace quorvelle {

class UserDefaults;

// The agents' settings: whether their sessions are watched and whether a session that needs the
// user is told through a desktop notification. Each is kept in user defaults under its own property
// name, read here at creation and whenever the key changes, and written on every assignment;
// observers hear only of real changes. A stored value of the wrong kind reads as the default and
// stays stored until the next assignment.
class AgentsPreferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool agentsEnabled READ agentsEnabled WRITE setAgentsEnabled NOTIFY agentsEnabledChanged)
    Q_PROPERTY(bool agentNotifications READ agentNotifications WRITE setAgentNotifications NOTIFY
                   agentNotificationsChanged)

public:
    // Reads every setting; writes nothing, so a key never assigned stays missing.
    explicit AgentsPreferences(UserDefaults& defaults, QObject* parent = nullptr);

    [[nodiscard]] bool agentsEnabled() const { return m_agentsEnabled.value(); }
    [[nodiscard]] bool agentNotifications() const { return m_agentNotifications.value(); }

    void setAgentsEnabled(bool value) { m_agentsEnabled.assign(value); }
    void setAgentNotifications(bool value) { m_agentNotifications.assign(value); }

signals:
    void agentsEnabledChanged();
    void agentNotificationsChanged();

private:
    StoredSetting<bool> m_agentsEnabled;
    StoredSetting<bool> m_agentNotifications;
};

} // namespace quorvelle
