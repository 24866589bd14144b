#pragma once

#include "AgentSessionList.h"

#include "platform/Scheduler.h"

#include <PellandrineCore/agents/AgentHome.h>
#include <PellandrineCore/agents/AgentSession.h>
#include <PellandrineCore/agents/AgentSessionReader.h>
#include <PellandrineCore/agents/SessionCollector.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFutureWatcher>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvelle {

class AgentsPreferences;
class Clock;
class FolderWatch;
class Paths;
class UserNotifications;
class Workspace;

// The application's one source of coding-agent sessions. Collects them on a background thread
// every 3 seconds (never two collections at once), publishes them on the main thread only when
// they changed, tells the user when a working session needs them or has finished, and brings a
// session's application to the front. Lives on the main thread for the life of the process.
class AgentsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    Q_PROPERTY(quorvelle::AgentSessionList* sessions READ sessionList CONSTANT)
    // The sessions that get a tile in the bar: the first four that are not idle, in the same order.
    Q_PROPERTY(quorvelle::AgentSessionList* barSessions READ barSessionList CONSTANT)
    Q_PROPERTY(int needsInputCount READ needsInputCount NOTIFY sessionsChanged)
    Q_PROPERTY(int workingCount READ workingCount NOTIFY sessionsChanged)
    Q_PROPERTY(int finishedCount READ finishedCount NOTIFY sessionsChanged)
public:
    static constexpr std::chrono::milliseconds refreshInterval{3000};
    // With a folder watch, every this many refreshes list every folder all the same, in case the
    // watch missed something: once a minute.
    static constexpr int fullListingEvery = 20;

    struct Services {
        const Paths& paths;
        const Clock& clock;
        Scheduler& scheduler;
        UserNotifications& notifications;
        Workspace& workspace;
    };

    // `readers` are asked on every refresh, in order; the application passes defaultReaders().
    // Without a folder watch, every refresh lists every log folder.
    AgentsModel(AgentsPreferences& settings, Services services, pellandrine::AgentReaderList readers,
                QObject* parent = nullptr);
    // With `folderWatch` (kept by the caller for the model's life), a refresh lists again only the
    // log folders that changed, and hands over nothing when nothing did.
    AgentsModel(AgentsPreferences& settings, Services services, pellandrine::AgentReaderList readers,
                FolderWatch* folderWatch, QObject* parent = nullptr);
    ~AgentsModel() override;

    // Claude Code and Codex (each with a session cache of its own, kept as long as the list), Cursor,
    // Antigravity.
    [[nodiscard]] static pellandrine::AgentReaderList defaultReaders();

    // The last published sessions, in the collector's order.
    [[nodiscard]] const QList<pellandrine::AgentSession>& sessions() const { return m_sessions; }
    [[nodiscard]] AgentSessionList* sessionList() { return &m_list; }
    [[nodiscard]] AgentSessionList* barSessionList() { return &m_barList; }
    [[nodiscard]] int needsInputCount() const;
    [[nodiscard]] int workingCount() const;
    [[nodiscard]] int finishedCount() const;
    [[nodiscard]] bool isRefreshing() const { return m_isRefreshing; }
    [[nodiscard]] bool hasLoadedOnce() const { return m_hasLoadedOnce; }
    // Collections that found something new and were handed to the main thread.
    [[nodiscard]] int appliedCollections() const { return m_appliedCollections; }

    // Once, after launch: refreshes now and every 3 seconds from then on, and asks for leave to
    // notify when agent notifications are on. Later calls do nothing.
    void start();
    // Starts one collection unless one is running; with agents switched off, empties the list
    // instead.
    void refresh();

    // Brings the session's application to the front, or starts it; nothing when it is not
    // installed.
    void openApp(const pellandrine::AgentSession& session);
    // From a view: the published session with this id; an unknown id does nothing.
    Q_INVOKABLE void openApp(const QString& sessionID);
    // How long ago `updatedAt` was, in the rows' narrow form ("5m ago").
    Q_INVOKABLE QString ageText(const QDateTime& updatedAt) const;

    // Called when a session goes from working to finished, before its notice; Buddy replaces it.
    std::function<void()> onSessionFinished = [] {};

signals:
    void sessionsChanged();

private:
    // What one collection hands back: the sessions when they changed, and the folders to watch
    // when the listing may have changed.
    struct Collected {
        std::optional<QList<pellandrine::AgentSession>> sessions;
        std::optional<QStringList> watchedFolders;
    };

    void applySessions(const QList<pellandrine::AgentSession>& sessions);
    void postAgentNotification(const pellandrine::AgentSession& session);
    void setSessions(const QList<pellandrine::AgentSession>& sessions);
    [[nodiscard]] int countOf(pellandrine::AgentStatus status) const;

    AgentsPreferences& m_settings;
    const Clock& m_clock;
    UserNotifications& m_notifications;
    Workspace& m_workspace;
    const pellandrine::AgentReaderList m_readers;
    FolderWatch* const m_folderWatch;
    // Used by one collection at a time, on the pool's thread; replaced when agents are switched off.
    std::shared_ptr<pellandrine::SessionCollector> m_collector = std::make_shared<pellandrine::SessionCollector>();
    int m_refreshesSinceFullListing = 0;
    int m_appliedCollections = 0;
    const pellandrine::AgentHome m_home;
    QList<pellandrine::AgentSession> m_sessions;
    AgentSessionList m_list;
    AgentSessionList m_barList;
    const std::unique_ptr<Scheduler::Timer> m_timer;
    bool m_started = false;
    bool m_isRefreshing = false;
    // Since the refresh under way began, for the debug trace.
    QElapsedTimer m_refreshTime;
    bool m_hasLoadedOnce = false;
    // One low-priority thread: collections run one after the other, away from the main thread.
    QThreadPool m_pool;
    QFutureWatcher<Collected> m_collection;
};

} // namespace quorvelle
