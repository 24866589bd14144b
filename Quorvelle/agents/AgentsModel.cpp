/*
 * Keeps the list of agent sessions current, posts notices about changes and feeds two row lists,
 * one full and one for the bar. refresh() starts a collection on a single background thread; when
 * it ends, the handler connected in the constructor passes the result to applySessions(), which
 * compares it with the sessions held and then calls setSessions(). m_isRefreshing is set from the
 * start of a collection to the end of that handler, so collections do not overlap. With the agents
 * switched off, refresh() empties the lists instead of collecting.
 */
#include "AgentsModel.h"

#include "AgentsLog.h"
#include "AgentsPreferences.h"

#include "platform/Clock.h"
#include "platform/FolderWatch.h"
#include "platform/Paths.h"
#include "platform/UserNotifications.h"
#include "platform/Workspace.h"

#include <PellandrineCore/agents/AgentChanges.h>
#include <PellandrineCore/agents/AgentNotification.h>
#include <PellandrineCore/agents/AgentRowText.h>
#include <PellandrineCore/agents/AntigravityReader.h>
#include <PellandrineCore/agents/ClaudeCodeReader.h>
#include <PellandrineCore/agents/CodexReader.h>
#include <PellandrineCore/agents/CursorReader.h>
#include <PellandrineCore/agents/SessionCache.h>
#include <PellandrineCore/agents/SessionCollection.h>

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QThread>

#include <algorithm>

namespace quorvelle {

using pellandrine::AgentSession;
using pellandrine::AgentStatus;

namespace {

// Agent tiles in the bar, before its summary tile.
constexpr qsizetype kBarTiles = 4;

} // namespace

// Works without a folder watch: m_folderWatch stays null, and no collection gathers folders to
// watch.
AgentsModel::AgentsModel(AgentsPreferences& settings, Services services, pellandrine::AgentReaderList readers,
                         QObject* parent)
    : AgentsModel(settings, services, std::move(readers), nullptr, parent)
{
}

AgentsModel::AgentsModel(AgentsPreferences& settings, Services services, pellandrine::AgentReaderList readers,
                         FolderWatch* folderWatch, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_clock(services.clock)
    , m_notifications(services.notifications)
    , m_workspace(services.workspace)
    , m_readers(std::move(readers))
    , m_folderWatch(folderWatch)
    , m_home(pellandrine::AgentHome::fromEnvironment(services.paths.home(), services.paths.configHome(),
                                                     QProcessEnvironment::systemEnvironment()))
    , m_timer(services.scheduler.timer(Scheduler::Timer::Mode::repeating, [this] { refresh(); }))
{
    // The readers and the collector are shared with the job, and a single thread keeps two jobs
    // from using them at once.
    m_pool.setMaxThreadCount(1);
    m_pool.setThreadPriority(QThread::LowPriority);
    // Connected before any future is set, so no result is missed. The watcher signals on the
    // model's thread, so the handler may change members without a lock.
    connect(&m_collection, &QFutureWatcherBase::finished, this, [this] {
        const Collected collected = m_collection.result();
        if (m_folderWatch && collected.watchedFolders)
            m_folderWatch->watch(*collected.watchedFolders);
        // The counts serve the log line alone, so they are not worked out unless it is shown.
        if (lcAgents().isDebugEnabled()) {
            QStringList perTool;
            for (const pellandrine::AgentKind& kind : pellandrine::AgentKind::allCases()) {
                const auto count = collected.sessions ? std::count_if(collected.sessions->cbegin(),
                                                                      collected.sessions->cend(),
                                                                      [kind](const AgentSession& session) {
                                                                          return session.kind == kind;
                                                                      })
                                                      : 0;
                perTool.append(QStringLiteral("%1 %2").arg(kind.rawValue()).arg(count));
            }
            qCDebug(lcAgents).noquote() << "refresh:" << (collected.sessions ? perTool.join(QStringLiteral(", "))
                                                                            : QStringLiteral("nothing changed"))
                                        << QStringLiteral("(%1 ms)").arg(m_refreshTime.elapsed());
        }
        // Unset means that nothing changed, and the rows stay as they are. An empty list is a
        // result like any other: it is applied and clears them.
        if (collected.sessions) {
            ++m_appliedCollections;
            applySessions(*collected.sessions);
        }
        // Cleared last, so a refresh() called by a slot while the sessions are being applied
        // starts no second collection.
        m_isRefreshing = false;
    });
}

AgentsModel::~AgentsModel()
{
    // A collection still running reads only what it was handed; wait for it so no thread outlives
    // the pool.
    m_pool.waitForDone();
}

pellandrine::AgentReaderList AgentsModel::defaultReaders()
{
    using namespace pellandrine;
    // The first two readers each get a session cache of their own. All are held by shared
    // pointers, so a running job's copy of the list keeps them alive.
    return {std::make_shared<ClaudeCodeReader>(std::make_shared<SessionCache>()),
            std::make_shared<CodexReader>(std::make_shared<SessionCache>()), std::make_shared<CursorReader>(),
            std::make_shared<AntigravityReader>()};
}

void AgentsModel::start()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_started)
        return;
    m_started = true;
    // Collects at once, as the timer's first tick comes only after a full interval.
    refresh();
    m_timer->start(refreshInterval);
    if (m_settings.agentNotifications())
        m_notifications.requestAuthorization();
}

void AgentsModel::refresh()
{
    // The flags and lists are plain members with no lock, so they may be touched on the model's
    // thread alone. The assertion checks this in debug builds only.
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_settings.agentsEnabled()) {
        // Goes straight to setSessions(), so emptying the list is not compared as a change and
        // posts no notices.
        setSessions({});
        // Switched on again, the first collection answers in full; one still running keeps its own.
        m_collector = std::make_shared<pellandrine::SessionCollector>();
        return;
    }
    if (m_isRefreshing)
        return;
    m_isRefreshing = true;
    // Measures the wait for the pool, the reading and the way back; the handler logs it before the
    // sessions are applied.
    m_refreshTime.start();
    // Comes after both early returns, so a call that starts no collection leaves the watch and the
    // count of refreshes as they were.
    pellandrine::FolderChanges changes
        = FolderWatch::changesForRefresh(m_folderWatch, m_refreshesSinceFullListing, fullListingEvery);
    // Must be read before `changes` is moved into the job.
    const bool listingMayChange = changes.everything || !changes.folders.isEmpty();
    // The job gets copies and shared pointers, never the model itself. Holding the collector keeps
    // it alive even if refresh() replaces m_collector meanwhile.
    m_collection.setFuture(QtConcurrent::run(
        &m_pool, [collector = m_collector, readers = m_readers, home = m_home, now = m_clock.now(),
                  changes = std::move(changes), listingMayChange, watching = m_folderWatch != nullptr] {
            Collected collected;
            collected.sessions = collector->collect(readers, home, now, changes);
            // Without a fresh list the handler leaves the present watch alone.
            if (watching && listingMayChange)
                collected.watchedFolders = pellandrine::SessionCollector::watchedFolders(readers);
            return collected;
        }));
}

void AgentsModel::applySessions(const QList<AgentSession>& sessions)
{
    // The first collection has no earlier one to be compared with; without this test, sessions
    // already there at launch could bring notices.
    if (m_hasLoadedOnce) {
        for (const pellandrine::AgentChange& change : pellandrine::AgentChange::between(m_sessions, sessions)) {
            // Does not depend on the notification setting, which governs the notice alone.
            if (change.finished)
                onSessionFinished();
            // Read at each notice: switching notifications off takes effect at once.
            if (m_settings.agentNotifications())
                postAgentNotification(change.session);
        }
    }
    m_hasLoadedOnce = true;
    // Comes last, since the comparison above needs the former sessions still in m_sessions.
    setSessions(sessions);
}

void AgentsModel::postAgentNotification(const AgentSession& session)
{
    const auto notice = pellandrine::AgentNotification::forSession(session);
    m_notifications.add({notice.identifier, notice.title, notice.body});
}

void AgentsModel::setSessions(const QList<AgentSession>& sessions)
{
    // An equal list stops here, so neither row list is touched and no signal is sent.
    if (sessions == m_sessions)
        return;
    // The member and both row lists are brought up to date before sessionsChanged, so a slot finds
    // all three in agreement.
    m_sessions = sessions;
    m_list.apply(m_sessions);
    QList<AgentSession> shown;
    // Takes the first kBarTiles sessions that are not idle, in their order. With working, idle,
    // finished, needsInput, working, working, the bar gets the first, third, fourth and fifth, and
    // the loop ends at the sixth.
    for (const AgentSession& session : m_sessions) {
        if (shown.size() == kBarTiles)
            break;
        if (session.status != AgentStatus::idle)
            shown.append(session);
    }
    m_barList.apply(shown);
    emit sessionsChanged();
}

int AgentsModel::countOf(AgentStatus status) const
{
    // Counts all sessions, not just those in the bar, and does so anew at each call.
    return int(std::count_if(m_sessions.cbegin(), m_sessions.cend(),
                             [status](const AgentSession& session) { return session.status == status; }));
}

int AgentsModel::needsInputCount() const
{
    return countOf(AgentStatus::needsInput);
}

int AgentsModel::workingCount() const
{
    return countOf(AgentStatus::working);
}

int AgentsModel::finishedCount() const
{
    return countOf(AgentStatus::finished);
}

void AgentsModel::openApp(const AgentSession& session)
{
    const QString desktopID = session.kind.bundleID();
    // A running application is brought forward; a launch follows only if that did not succeed.
    if (m_workspace.activateRunningApplication(desktopID))
        return;
    m_workspace.launchApplication(desktopID);
}

void AgentsModel::openApp(const QString& sessionID)
{
    // Searches the current sessions, so an id whose session has gone since the view drew it does
    // nothing.
    const auto found = std::find_if(m_sessions.cbegin(), m_sessions.cend(),
                                    [&sessionID](const AgentSession& session) { return session.id == sessionID; });
    if (found != m_sessions.cend())
        openApp(*found);
}

QString AgentsModel::ageText(const QDateTime& updatedAt) const
{
    // The age is in whole seconds by the model's clock: updated at 10:00:00 and asked at 10:01:30,
    // it is 90. A time later than the clock's gives a negative number.
    return pellandrine::AgentRowText::age(updatedAt.secsTo(m_clock.now()));
}

} // namespace quorvelle
