/*
 * Turns model state and application switches into notices for Buddy, the inbox and the speech
 * bubble. Notices start in tick, which has the engine judge a fresh snapshot, in post, which takes
 * a finished notice, or in appDidActivate, which sums up the away digest. The user's policy comes
 * first on each path, then Buddy's animation, then enqueue, which leads to the bubble. Tick also
 * retries a bubble that could not be shown, so it has to run regularly even when nothing new
 * happens.
 */
#include "BuddyNoticeCenter.h"

#include "agents/AgentsModel.h"
#include "buddy/Buddy.h"
#include "buddy/BuddyPreferences.h"
#include "diskdoctor/DiskCleaner.h"
#include "dock/AppModel.h"
#include "focus/PomodoroTimer.h"
#include "platform/Clock.h"
#include "platform/FrontApplication.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "time/TimeOfDay.h"
#include "time/UserLocale.h"

#include <PellandrineCore/notices/BuddyPolicy.h>
#include <PellandrineCore/notices/BuddyRule.h>
#include <PellandrineCore/notices/BuddyTrigger.h>

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <algorithm>
#include <utility>
#include <PellandrineCore/time/DateNames.h>

namespace quorvelle {

using pellandrine::AgentKind;
using pellandrine::AgentWatch;
using pellandrine::BuddyAction;
using pellandrine::BuddyNotice;
using pellandrine::BuddyRule;
using pellandrine::BuddySignals;

namespace {

// The stored day is found under this key; with another key it would be lost and that day's summary
// could be offered again.
const QString kBuddyNoticeCenterSummaryDayKey = QStringLiteral("buddySummaryDay");

} // namespace

BuddyNoticeCenter::BuddyNoticeCenter(BuddyNoticeSources sources, AppSettings& settings, BuddyPreferences& preferences,
                                     std::unique_ptr<NoticeBar> bar, Services services, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_settings(settings)
    , m_preferences(preferences)
    , m_bar(std::move(bar))
    , m_services(std::move(services))
    // Another writer's day reaches the engine too, so a summary is offered once a day whoever
    // stored the day.
    , m_summaryDay(m_services.defaults, kBuddyNoticeCenterSummaryDayKey, QString(), this,
                   &BuddyNoticeCenter::restoreSummaryDay, textOrNoneFormat())
    , m_engine(storedSummaryDay())
    , m_watch(m_services.clock.now())
{
    // The callbacks are held by objects that outlive the center, so they check a guarded pointer
    // before touching it.
    const QPointer<BuddyNoticeCenter> self(this);
    if (PomodoroTimer* pomodoro = m_sources.pomodoro) {
        pomodoro->setOnPhaseEnded([self](PomodoroTimer::Phase phase) {
            if (!self)
                return;
            // Recorded before the tick, because the snapshot that tick makes is what hands the
            // phase end to the engine.
            self->m_pendingPhaseEnd
                = phase == PomodoroTimer::Phase::focus ? BuddySignals::PhaseEnd::focus : BuddySignals::PhaseEnd::breakTime;
            self->tick(self->m_services.clock.now());
        });
    }
    // Buddy answers each move to the Trash: a spin when something moved, its error look otherwise.
    if (DiskCleaner* disk = m_sources.disk) {
        // Guards Buddy rather than the center, since the answer uses nothing else.
        disk->onOutcome = [buddy = QPointer<Buddy>(m_sources.buddy)](bool moved) {
            if (!buddy)
                return;
            if (!moved) {
                buddy->showError();
                return;
            }
            buddy->keepLively(livelySeconds);
            buddy->fire(QStringLiteral("spin"));
        };
    }
    // The application in front at launch is only the starting point: the result is dropped, so
    // launching never counts as coming back to an agent.
    if (FrontApplication* front = m_services.front) {
        (void)m_watch.setFront(agentKind(front->current()), m_services.clock.now());
        front->setOnChange([self](const std::optional<QString>& desktopID) {
            if (self)
                self->appDidActivate(agentKind(desktopID));
        });
    }
}

std::optional<QString> BuddyNoticeCenter::storedSummaryDay() const
{
    // The setting holds plain text, so an empty string stands for no day.
    const QString& day = m_summaryDay.value();
    return day.isEmpty() ? std::nullopt : std::optional<QString>(day);
}

void BuddyNoticeCenter::restoreSummaryDay()
{
    m_engine.restoreLastSummaryDay(storedSummaryDay());
}

// Puts empty functions in place of the callbacks, so the sources can go on calling them after the
// center is gone.
BuddyNoticeCenter::~BuddyNoticeCenter()
{
    if (DiskCleaner* disk = m_sources.disk)
        disk->onOutcome = [](bool) {};
    if (PomodoroTimer* pomodoro = m_sources.pomodoro)
        pomodoro->setOnPhaseEnded([](PomodoroTimer::Phase) {});
    if (m_services.front)
        m_services.front->setOnChange([](const std::optional<QString>&) {});
}

QString BuddyNoticeCenter::shortTime(const QDateTime& moment, const QTimeZone& zone)
{
    // Hours and minutes as the clock tile writes them: Qt's short time format has seconds in the
    // C and POSIX locales.
    return TimeOfDay::shortTime(moment, UserLocale::time(), zone);
}

pellandrine::BuddyCalendar BuddyNoticeCenter::localCalendar(const QTimeZone& zone)
{
    return pellandrine::BuddyCalendar(
        zone, [zone](const QDateTime& moment) { return shortTime(moment, zone); },
        [zone](const QDateTime& moment) {
            // The weekday must come from the local date: Monday 23:30 UTC is already Tuesday in a
            // zone one hour ahead. The day name is English while the time follows the user's
            // locale.
            const QDateTime local = moment.toTimeZone(zone);
            const QLocale locale = UserLocale::time();
            return pellandrine::DateNames::english().dayName(local.date().dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ')
                + TimeOfDay::shortTime(moment, locale, zone);
        },
        [](qint64 bytes) { return UserLocale::numbers().formattedDataSize(bytes); });
}

std::optional<AgentKind> BuddyNoticeCenter::agentKind(const std::optional<QString>& desktopID)
{
    if (!desktopID || desktopID->isEmpty())
        return std::nullopt;
    for (const AgentKind kind : AgentKind::allCases())
        if (kind.bundleID() == *desktopID)
            return kind;
    return std::nullopt;
}

void BuddyNoticeCenter::tick(const QDateTime& now)
{
    // Read once, so the engine and the quiet hours below judge this tick by the same policy.
    const pellandrine::BuddyPolicy policy = m_preferences.buddyPolicy();
    if (AgentsModel* agents = m_sources.agents)
        m_watch.observe(agents->sessions(), now);
    const BuddySignals snapshot = makeSignals(now);
    const QList<BuddyNotice> fresh = m_engine.step(snapshot, policy, now, localCalendar(m_services.zone));

    // Compared as optionals, with no day stored as empty text, so an engine without a day does not
    // cause a write on every tick.
    const std::optional<QString> day = m_engine.lastSummaryDay();
    // Written only when the engine moved on: a tick writes nothing otherwise.
    if (day != storedSummaryDay())
        m_summaryDay.assign(day.value_or(QString()));

    Buddy* buddy = m_sources.buddy;
    if (buddy) {
        // Without quiet hours in the policy this is false, so switching them off ends Buddy's
        // quiet time at the next tick.
        const bool quiet = policy.quietHours && policy.quietHours->contains(now, m_services.zone);
        if (buddy->isQuietTime() != quiet)
            buddy->setQuietTime(quiet);
        buddy->updateMood();
    }

    if (!fresh.isEmpty()) {
        addToRecent(fresh);
        QList<BuddyNotice> toShow;
        // A notice that an agent is still working goes to the inbox only, without animation or
        // bubble.
        for (const BuddyNotice& notice : fresh)
            if (notice.rule() != BuddyRule::agentStillWorking)
                toShow.append(notice);
        if (!toShow.isEmpty() && buddy) {
            // Only the first notice animates Buddy: three new ones in a tick give one trigger,
            // while all three are queued.
            buddy->setLastNoticeAt(now);
            buddy->keepLively(livelySeconds);
            fireTrigger(toShow.first());
        }
        enqueue(toShow);
    }

    // Reached on ticks without new notices too. A current notice not yet shown, perhaps held back
    // by another popover, is tried again; one that was shown and has left the screen makes way for
    // the next.
    if (!m_queue.current())
        return;
    if (m_bubblePanel && m_bubblePanel->isOnScreen())
        return;
    if (m_currentWasShown)
        showNext();
    else
        showCurrent();
}

void BuddyNoticeCenter::addToRecent(const QList<BuddyNotice>& notices)
{
    if (notices.isEmpty())
        return;
    QList<BuddyNotice> recent = notices;
    recent.append(m_recent);
    // Newest come first, so the cut drops the oldest: 3 new notices before 19 kept make 22, and
    // the last 2 go.
    if (recent.size() > recentLimit)
        recent.remove(recentLimit, recent.size() - recentLimit);
    if (recent == m_recent)
        return;
    m_recent = std::move(recent);
    emit recentChanged();
}

void BuddyNoticeCenter::post(const BuddyNotice& notice)
{
    // The engine gets the policy in tick, but a posted notice bypasses the engine and has to be
    // checked here.
    if (!m_preferences.buddyPolicy().allows(notice))
        return;
    addToRecent({notice});
    if (Buddy* buddy = m_sources.buddy) {
        buddy->keepLively(livelySeconds);
        fireTrigger(notice);
    }
    enqueue({notice});
}

void BuddyNoticeCenter::revise(const QString& id, const std::optional<BuddyNotice>& replacement)
{
    // Works on a copy, so the views are told only when something really differs. A replacement
    // keeps the old notice's place in the list.
    QList<BuddyNotice> recent = m_recent;
    if (replacement)
        std::replace_if(recent.begin(), recent.end(), [&](const BuddyNotice& kept) { return kept.id() == id; },
                        *replacement);
    else
        recent.removeIf([&](const BuddyNotice& kept) { return kept.id() == id; });
    if (recent != m_recent) {
        m_recent = std::move(recent);
        emit recentChanged();
    }

    const bool wasCurrent = m_queue.revise(id, replacement);
    const bool onScreen = m_bubblePanel && m_bubblePanel->isShown();
    // A waiting notice may have left the queue, so the count on a visible bubble is brought up to
    // date; the bubble itself stays.
    if (!wasCurrent) {
        if (onScreen)
            setBubbleMore(int(m_queue.pending().size()));
        return;
    }
    // The text changes in place and a running auto-hide keeps its time. The id check leaves the
    // bubble alone while it still holds an earlier notice.
    if (replacement) {
        if (m_bubble && m_bubble->id() == id)
            setBubble(*replacement);
        return;
    }
    // What the bubble said is no longer so: it goes at once, and the next waiting notice follows.
    cancelHide();
    if (onScreen)
        m_bubblePanel->dismiss();
    showNext();
}

void BuddyNoticeCenter::appDidActivate(std::optional<AgentKind> kind)
{
    const QDateTime now = m_services.clock.now();
    // Called for every switch, also to an application of no agent, so the watch learns when the
    // user leaves an agent as well as when they return.
    const bool comesBack = m_watch.setFront(kind, now);
    if (!comesBack || !kind)
        return;
    // The agent just opened is left out, as the user now has it in view.
    if (!refreshDigest({*kind}, now))
        return;

    QStringList parts;
    // Names the first two sessions by their last line and counts the rest: five entries end in "+3
    // more".
    for (qsizetype i = 0; i < m_digest.size() && i < digestShown; ++i) {
        const AgentWatch::DigestEntry& entry = m_digest.at(i);
        parts.append(entry.kind.displayName() + QStringLiteral(": ")
                     + (entry.lines.isEmpty() ? QString() : entry.lines.last()));
    }
    QString detail = parts.join(QStringLiteral(" \u00B7 "));
    if (m_digest.size() > digestShown)
        detail += QStringLiteral(" \u00B7 +") + QString::number(m_digest.size() - digestShown) + QStringLiteral(" more");
    // The id is the moment in seconds with its milliseconds. The shortest exact form matters: six
    // significant digits would give returns up to hours apart the same id.
    const double seconds = double(now.toMSecsSinceEpoch()) / 1000.0;
    const BuddyNotice notice(QStringLiteral("away:") + QString::number(seconds, 'g', QLocale::FloatingPointShortest),
                             BuddyRule::awayDigest, QStringLiteral("While you were away"), detail,
                             {BuddyAction::openInbox()}, std::nullopt, now, std::nullopt);
    // A refusal here stops only the animation and the bubble; the digest is already updated for
    // the inbox. The notice is not added to the recent list either, as the digest has its own
    // place there.
    if (!m_preferences.buddyPolicy().allows(notice))
        return;
    if (Buddy* buddy = m_sources.buddy) {
        buddy->keepLively(livelySeconds);
        fireTrigger(notice);
    }
    enqueue({notice});
}

bool BuddyNoticeCenter::refreshDigest(const QSet<AgentKind>& leaveOut, const QDateTime& now)
{
    // Taken before the last look moves to now, so successive digests cover adjoining spans: looks
    // at 10:00, 10:20 and 10:50 give 10:00 to 10:20, then 10:20 to 10:50. The look moves even when
    // nothing was found.
    const QDateTime since = m_watch.lastLookAt;
    const QList<AgentWatch::DigestEntry> entries = m_watch.digest(since, leaveOut);
    m_watch.lastLookAt = now;
    if (entries.isEmpty())
        return false;
    if (entries != m_digest) {
        m_digest = entries;
        emit digestChanged();
    }
    // Checked apart from the entries, since the same entries can come with a new start time.
    if (m_digestSince != since) {
        m_digestSince = since;
        emit digestSinceChanged();
    }
    return true;
}

} // namespace quorvelle
