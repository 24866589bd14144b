/*
 * Counts the sessions of each agent kind for the pane and keeps the last answer on whether
 * notifications can be shown. The counts are not cached: sessionsChanged is passed on as
 * sourcesChanged, and a reader calls sources() again. The notification answer is stored, and it
 * changes only through the callback given to checkAuthorization.
 */
#include "AgentsSettingsState.h"

#include "agents/AgentsModel.h"
#include "agents/AgentsPreferences.h"
#include "platform/UserNotifications.h"

#include <PellandrineCore/agents/AgentKind.h>
#include <PellandrineCore/agents/AgentSession.h>

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

namespace quorvelle {

AgentsSettingsState::AgentsSettingsState(const Services& services, QObject* parent)
    : QObject(parent)
    , m_agents(services.agents)
    , m_settings(services.settings)
    , m_notifications(services.notifications)
{
    connect(&m_agents, &AgentsModel::sessionsChanged, this, &AgentsSettingsState::sourcesChanged);
    // Switching notifications on is when a missing service matters: look again then.
    connect(&m_settings, &AgentsPreferences::agentNotificationsChanged, this, [this] {
        if (m_settings.agentNotifications())
            checkNotificationService();
    });
}

QVariantList AgentsSettingsState::sources() const
{
    QVariantList rows;
    for (const pellandrine::AgentKind kind : pellandrine::AgentKind::allCases()) {
        // A kind without sessions still gets its row, with count 0.
        int count = 0;
        for (const pellandrine::AgentSession& session : m_agents.sessions())
            count += session.kind == kind ? 1 : 0;
        rows.append(QVariantMap{{QStringLiteral("kind"), kind.rawValue()},
                                {QStringLiteral("name"), kind.displayName()},
                                {QStringLiteral("desktopID"), kind.bundleID()},
                                {QStringLiteral("count"), count}});
    }
    return rows;
}

void AgentsSettingsState::checkNotificationService()
{
    // The callback carries its question's number: with questions 1 and 2 open, the answer to 1
    // finds the member at 2 and is dropped.
    const quint64 generation = ++m_checkGeneration;
    m_notifications.checkAuthorization([self = QPointer<AgentsSettingsState>(this), generation](bool running) {
        // The QPointer is null once this object is gone, so it is tested before any member is
        // read.
        if (!self || generation != self->m_checkGeneration || self->m_notificationServiceRunning == running)
            return;
        self->m_notificationServiceRunning = running;
        emit self->notificationServiceRunningChanged();
    });
}

} // namespace quorvelle
