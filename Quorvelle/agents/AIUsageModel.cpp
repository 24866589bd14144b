/*
 * Reads Claude and Codex usage on a background thread and publishes whatever differs from the last
 * reading. A refresh, whether from start(), the repeating timer or another caller, gathers the
 * folder changes, fills one Reading on the pool and hands it to apply(), which compares it part by
 * part with the members. m_isRefreshing spans that whole round trip, so one job at a time uses the
 * shared scanner and reader.
 */
#include "AIUsageModel.h"

#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/FolderWatch.h"
#include "platform/Paths.h"

#include <PellandrineCore/agents/ClaudeStatusLineHook.h>

#include <QtCore/QProcessEnvironment>
#include <QtCore/QThread>
#include <QtCore/QTimeZone>

namespace quorvelle {

namespace {

// A refresh still reading when the model goes is waited for this long, then let go.
constexpr std::chrono::milliseconds kAIUsageModelGrace{10000};

} // namespace

AIUsageModel::AIUsageModel(const Paths& paths, const Clock& clock, Scheduler& scheduler, FolderWatch* folderWatch,
                           QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_home(pellandrine::AgentHome::fromEnvironment(paths.home(), paths.configHome(),
                                                     QProcessEnvironment::systemEnvironment()))
    , m_hookFiles(pellandrine::ClaudeHookFiles::in(paths.applicationSupport(), paths.home()))
    , m_folderWatch(folderWatch)
    , m_timer(scheduler.timer(Scheduler::Timer::Mode::repeating, [this] { refresh(); }))
{
    m_pool->setMaxThreadCount(1);
    m_pool->setThreadPriority(QThread::LowPriority);
}

AIUsageModel::~AIUsageModel()
{
    // The refresh reads only what it was handed and the scanner it shares; it is waited for so no
    // thread is still reading when the process ends.
    BackgroundWork::finish(m_pool, kAIUsageModelGrace);
}

void AIUsageModel::start()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_started)
        return;
    m_started = true;
    refresh();
    m_timer->start(refreshInterval);
}

void AIUsageModel::refresh()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_isRefreshing)
        return;
    m_isRefreshing = true;
    // Asked for only after the guard, so a dropped call leaves the watch and the refresh count
    // untouched.
    pellandrine::FolderChanges changes
        = FolderWatch::changesForRefresh(m_folderWatch, m_refreshesSinceFullListing, fullListingEvery);
    // Worked out here because `changes` is moved into the job below.
    const bool listingMayChange = changes.everything || !changes.folders.isEmpty();
    BackgroundWork::run(
        this, m_pool.get(),
        [scanner = m_scanner, codex = m_codexReader, home = m_home, hook = m_hookFiles, now = m_clock.now(),
         zone = QTimeZone::systemTimeZone(), changes = std::move(changes),
         watching = m_folderWatch != nullptr && listingMayChange] {
            // The job uses no member of the model: it holds copies and shares the two readers by
            // pointer, so they stay alive even if the destructor stops waiting.
            Reading reading;
            reading.claude = scanner->snapshot(home, now, zone, changes);
            reading.codex = codex->limits(home, now, changes);
            // Left unset otherwise, which apply() takes as "keep the present watch".
            if (watching)
                reading.watchedFolders = scanner->folders() + codex->folders();
            // A status file left from an earlier connection counts only while the settings run
            // the hook.
            if (pellandrine::ClaudeStatusLineHook::isInstalled(hook))
                reading.claudeLimits = pellandrine::ClaudeLimits::read(hook.statusFile, now);
            return reading;
        },
        [this](const Reading& reading) { apply(reading); });
}

void AIUsageModel::apply(const Reading& reading)
{
    if (m_folderWatch && reading.watchedFolders)
        m_folderWatch->watch(*reading.watchedFolders);
    // Each member is set before its signal, as slots read it back through the getters.
    if (reading.claude != m_claude) {
        m_claude = reading.claude;
        emit claudeChanged();
    }
    if (reading.codex != m_codex) {
        m_codex = reading.codex;
        emit codexChanged();
    }
    if (reading.claudeLimits != m_claudeLimits) {
        m_claudeLimits = reading.claudeLimits;
        emit claudeLimitsChanged();
    }
    // Comes after the three parts, so a slot of hasLoadedChanged finds the first values in place.
    if (!m_hasLoaded) {
        m_hasLoaded = true;
        emit hasLoadedChanged();
    }
    // Cleared before refreshed(), so a slot of that signal can start the next refresh; one called
    // from the signals above is still dropped.
    m_isRefreshing = false;
    emit refreshed();
}

} // namespace quorvelle
