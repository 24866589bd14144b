#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class AgentsModel;
class AgentsPreferences;
class UserNotifications;

// The Agents pane's state beyond its two switches (which the pane binds to the agents' settings
// directly): the session count of each agent tool, and whether anything on the session bus shows
// notifications. Desktop notifications need no leave: switching them on asks nothing, but a
// desktop without a notification service would silently drop every one, so the pane says so.
class AgentsSettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window")
    // One {kind, name, desktopID, count} per agent tool, in the tools' fixed order.
    Q_PROPERTY(QVariantList sources READ sources NOTIFY sourcesChanged)
    // True until a check finds no service.
    Q_PROPERTY(bool notificationServiceRunning READ notificationServiceRunning NOTIFY notificationServiceRunningChanged)

public:
    struct Services {
        AgentsModel& agents;
        AgentsPreferences& settings;
        UserNotifications& notifications;
    };

    explicit AgentsSettingsState(const Services& services, QObject* parent = nullptr);

    [[nodiscard]] QVariantList sources() const;
    [[nodiscard]] bool notificationServiceRunning() const { return m_notificationServiceRunning; }

    // Each time the pane shows: asks the bus again whether a notification service is there.
    Q_INVOKABLE void checkNotificationService();

signals:
    void sourcesChanged();
    void notificationServiceRunningChanged();

private:
    AgentsModel& m_agents;
    AgentsPreferences& m_settings;
    UserNotifications& m_notifications;
    bool m_notificationServiceRunning = true;
    // Only the answer to the latest question counts.
    quint64 m_checkGeneration = 0;
};

} // namespace quorvelle
