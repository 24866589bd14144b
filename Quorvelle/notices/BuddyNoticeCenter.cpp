#include "BuddyNoticeCenter.h"

#include "agents/AIUsageModel.h"
#include "agents/AgentsModel.h"
#include "buddy/Buddy.h"
#include "calendar/CalendarModel.h"
#include "calendar/WebLink.h"
#include "clock/TimeOfDay.h"
#include "diskdoctor/DiskCleaner.h"
#include "dock/WidgetContext.h"
#include "focus/PomodoroTimer.h"
#include "focus/WaterTracker.h"
#include "platform/Clock.h"
#include "platform/FrontApplication.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "shell/AppModel.h"
#include "shell/AppSettings.h"
#include "system/BatteryReader.h"
#include "system/SystemMonitor.h"

#include <PellandrineCore/notices/BuddyInboxRules.h>
#include <PellandrineCore/notices/BuddyPolicy.h>
#include <PellandrineCore/notices/BuddyRule.h>
#include <PellandrineCore/notices/BuddyTrigger.h>

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <utility>

namespace quorvelle {

using pellandrine::AgentKind;
using pellandrine::AgentWatch;
using pellandrine::BuddyAction;
using pellandrine::BuddyNotice;
using pellandrine::BuddyRule;
using pellandrine::BuddySignals;

namespace {

const QString kBuddyNoticeCenterSummaryDayKey = QStringLiteral("buddySummaryDay");

std::optional<QString> buddyNoticeCenterStoredDay(const UserDefaults& defaults)
{
    if (defaults.kind(kBuddyNoticeCenterSummaryDayKey) != UserDefaults::Kind::String)
        return std::nullopt;
    return defaults.string(kBuddyNoticeCenterSummaryDayKey);
}

} // namespace

BuddyNoticeCenter::BuddyNoticeCenter(WidgetContext& context, AppSettings& settings, std::unique_ptr<NoticeBar> bar,
                                     Services services, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_settings(settings)
    , m_bar(std::move(bar))
    , m_services(std::move(services))
    , m_engine(buddyNoticeCenterStoredDay(m_services.defaults))
    , m_watch(m_services.clock.now())
{
    const QPointer<BuddyNoticeCenter> self(this);
    if (PomodoroTimer* pomodoro = m_context.pomodoro()) {
        pomodoro->setOnPhaseEnded([self](PomodoroTimer::Phase phase) {
            if (!self)
                return;
            self->m_pendingPhaseEnd
                = phase == PomodoroTimer::Phase::focus ? BuddySignals::PhaseEnd::focus : BuddySignals::PhaseEnd::breakTime;
            self->tick(self->m_services.clock.now());
        });
    }
    // Buddy answers each move to the Trash: a spin when something moved, its error look otherwise.
    if (DiskCleaner* disk = m_context.disk()) {
        disk->onOutcome = [buddy = QPointer<Buddy>(m_context.buddy())](bool moved) {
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
    if (FrontApplication* front = m_services.front) {
        (void)m_watch.setFront(agentKind(front->current()), m_services.clock.now());
        front->setOnChange([self](const std::optional<QString>& desktopID) {
            if (self)
                self->appDidActivate(agentKind(desktopID));
        });
    }
}

BuddyNoticeCenter::~BuddyNoticeCenter()
{
    if (DiskCleaner* disk = m_context.disk())
        disk->onOutcome = [](bool) {};
    if (PomodoroTimer* pomodoro = m_context.pomodoro())
        pomodoro->setOnPhaseEnded([](PomodoroTimer::Phase) {});
    if (m_services.front)
        m_services.front->setOnChange([](const std::optional<QString>&) {});
}

QString BuddyNoticeCenter::shortTime(const QDateTime& moment, const QTimeZone& zone)
{
    // Hours and minutes as the clock tile writes them: Qt's short time format has seconds in the
    // C and POSIX locales.
    return TimeOfDay::shortTime(moment, QLocale(), zone);
}

pellandrine::BuddyCalendar BuddyNoticeCenter::localCalendar(const QTimeZone& zone)
{
    return pellandrine::BuddyCalendar(
        zone, [zone](const QDateTime& moment) { return shortTime(moment, zone); },
        [zone](const QDateTime& moment) {
            const QDateTime local = moment.toTimeZone(zone);
            const QLocale locale;
            return locale.dayName(local.date().dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ')
                + TimeOfDay::shortTime(moment, locale, zone);
        },
        [](qint64 bytes) { return QLocale().formattedDataSize(bytes); });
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
    const pellandrine::BuddyPolicy policy = m_settings.buddyPolicy();
    if (AgentsModel* agents = m_context.agents())
        m_watch.observe(agents->sessions(), now);
    const BuddySignals snapshot = makeSignals(now);
    const QList<BuddyNotice> fresh = m_engine.step(snapshot, policy, now, localCalendar(m_services.zone));

    const std::optional<QString> day = m_engine.lastSummaryDay();
    if (day != buddyNoticeCenterStoredDay(m_services.defaults)) {
        if (day)
            m_services.defaults.setString(kBuddyNoticeCenterSummaryDayKey, *day);
        else
            m_services.defaults.remove(kBuddyNoticeCenterSummaryDayKey);
    }

    Buddy* buddy = m_context.buddy();
    if (buddy) {
        const bool quiet = policy.quietHours && policy.quietHours->contains(now, m_services.zone);
        if (buddy->isQuietTime() != quiet)
            buddy->setQuietTime(quiet);
        buddy->updateMood();
    }

    if (!fresh.isEmpty()) {
        addToRecent(fresh);
        QList<BuddyNotice> toShow;
        for (const BuddyNotice& notice : fresh)
            if (notice.rule() != BuddyRule::agentStillWorking)
                toShow.append(notice);
        if (!toShow.isEmpty() && buddy) {
            buddy->setLastNoticeAt(now);
            buddy->keepLively(livelySeconds);
            fireTrigger(toShow.first());
        }
        enqueue(toShow);
    }

    if (!m_queue.current())
        return;
    if (m_bubblePanel && m_bubblePanel->isOnScreen())
        return;
    if (m_currentWasShown)
        showNext();
    else
        showCurrent();
}

BuddySignals BuddyNoticeCenter::makeSignals(const QDateTime& now)
{
    BuddySignals snapshot;
    if (AgentsModel* agents = m_context.agents())
        snapshot.agents = agents->sessions();
    snapshot.focusedAgents = m_watch.focusedAgents(now);

    if (CalendarModel* calendar = m_context.calendar()) {
        QList<CalendarEvent> events = calendar->today();
        if (calendar->next())
            events.append(*calendar->next());
        // One meeting per event: the next event is usually also among today's.
        QHash<QString, BuddySignals::Meeting> byID;
        QStringList order;
        for (const CalendarEvent& event : events) {
            if (event.isAllDay)
                continue;
            if (!byID.contains(event.id))
                order.append(event.id);
            byID.insert(event.id, BuddySignals::Meeting{event.id, event.title, event.start, event.meetingURL});
        }
        for (const QString& id : order)
            snapshot.meetings.append(byID.value(id));
    }

    if (AIUsageModel* usage = m_context.aiUsage()) {
        snapshot.claudeBlock = usage->claude().block;
        snapshot.claudeLimits = usage->claudeLimits();
        snapshot.codex = usage->codex();
    }
    if (const qint64 budget = m_settings.claudeBudgetTokens(); budget >= 1)
        snapshot.claudeBudgetTokens = budget;

    if (BatteryReader* battery = m_context.battery())
        if (const auto level = battery->level())
            snapshot.battery = BuddySignals::Battery{level->percent, level->charging};
    if (SystemMonitor* system = m_context.system()) {
        snapshot.diskFreeBytes = system->diskFreeBytes();
        snapshot.cpuUsage = system->cpuUsage();
    }

    if (WaterTracker* water = m_context.water()) {
        const std::optional<pellandrine::Profile> profile = m_context.model().activeProfile();
        bool hasWaterTile = false;
        if (profile)
            for (const pellandrine::DockItem& item : profile->items)
                hasWaterTile = hasWaterTile || item.widget == QStringLiteral("water");
        // The tracker's own due time, whose interval is held within range however large the
        // stored minutes; and today's glasses by the tile's day rule, not yesterday's stored count.
        if (hasWaterTile && water->remindersOn() && water->lastDrinkAt().isValid())
            snapshot.waterDueAt = water->dueDate();
        snapshot.waterGlassesToday = water->countOn(now);
    }

    if (PomodoroTimer* pomodoro = m_context.pomodoro()) {
        snapshot.isFocusRunning = pomodoro->isRunning() && pomodoro->phase() == PomodoroTimer::Phase::focus;
        snapshot.focusSessionsToday = pomodoro->completedToday();
    }
    snapshot.phaseEnded = std::exchange(m_pendingPhaseEnd, std::nullopt);
    return snapshot;
}

void BuddyNoticeCenter::addToRecent(const QList<BuddyNotice>& notices)
{
    if (notices.isEmpty())
        return;
    QList<BuddyNotice> recent = notices;
    recent.append(m_recent);
    if (recent.size() > recentLimit)
        recent.remove(recentLimit, recent.size() - recentLimit);
    if (recent == m_recent)
        return;
    m_recent = std::move(recent);
    emit recentChanged();
}

void BuddyNoticeCenter::post(const BuddyNotice& notice)
{
    if (!m_settings.buddyPolicy().allows(notice))
        return;
    addToRecent({notice});
    if (Buddy* buddy = m_context.buddy()) {
        buddy->keepLively(livelySeconds);
        fireTrigger(notice);
    }
    enqueue({notice});
}

void BuddyNoticeCenter::appDidActivate(std::optional<AgentKind> kind)
{
    const QDateTime now = m_services.clock.now();
    const bool comesBack = m_watch.setFront(kind, now);
    if (!comesBack || !kind)
        return;
    if (!refreshDigest({*kind}, now))
        return;

    QStringList parts;
    for (qsizetype i = 0; i < m_digest.size() && i < digestShown; ++i) {
        const AgentWatch::DigestEntry& entry = m_digest.at(i);
        parts.append(entry.kind.displayName() + QStringLiteral(": ")
                     + (entry.lines.isEmpty() ? QString() : entry.lines.last()));
    }
    QString detail = parts.join(QStringLiteral(" \u00B7 "));
    if (m_digest.size() > digestShown)
        detail += QStringLiteral(" \u00B7 +") + QString::number(m_digest.size() - digestShown) + QStringLiteral(" more");
    const double seconds = double(now.toMSecsSinceEpoch()) / 1000.0;
    const BuddyNotice notice(QStringLiteral("away:") + QString::number(seconds, 'g', QLocale::FloatingPointShortest),
                             BuddyRule::awayDigest, QStringLiteral("While you were away"), detail,
                             {BuddyAction::openInbox()}, std::nullopt, now, std::nullopt);
    if (!m_settings.buddyPolicy().allows(notice))
        return;
    if (Buddy* buddy = m_context.buddy()) {
        buddy->keepLively(livelySeconds);
        fireTrigger(notice);
    }
    enqueue({notice});
}

bool BuddyNoticeCenter::refreshDigest(const QSet<AgentKind>& leaveOut, const QDateTime& now)
{
    const QDateTime since = m_watch.lastLookAt;
    const QList<AgentWatch::DigestEntry> entries = m_watch.digest(since, leaveOut);
    m_watch.lastLookAt = now;
    if (entries.isEmpty())
        return false;
    if (entries != m_digest) {
        m_digest = entries;
        emit digestChanged();
    }
    if (m_digestSince != since) {
        m_digestSince = since;
        emit digestSinceChanged();
    }
    return true;
}

void BuddyNoticeCenter::enqueue(const QList<BuddyNotice>& notices)
{
    bool showNow = false;
    for (const BuddyNotice& notice : notices)
        showNow = m_queue.push(notice) || showNow;
    if (showNow) {
        m_currentWasShown = false;
        showCurrent();
    } else if (m_bubblePanel && m_bubblePanel->isOnScreen()) {
        setBubbleMore(int(m_queue.pending().size()));
    }
}

void BuddyNoticeCenter::showCurrent()
{
    const std::optional<QRectF> bar = m_bar ? m_bar->barFrame() : std::nullopt;
    if (!m_queue.current() || !bar || !m_bubblePanel)
        return;
    if (isOtherPanelOpen())
        return;
    if (m_inboxPanel && m_inboxPanel->isShown())
        return;
    const BuddyNotice notice = *m_queue.current();
    m_currentWasShown = true;
    m_bar->peek(barPeekSeconds);
    setBubble(notice);
    setBubbleMore(int(m_queue.pending().size()));
    const std::optional<double> anchorX = buddyAnchorX();
    const pellandrine::DockEdge edge = m_settings.dockEdge();
    // Never made key: the bubble must not take the keyboard from what the user is typing in.
    const QRectF frame = m_bubblePanel->show(*bar, edge, false, anchorX);
    if (edge == pellandrine::DockEdge::bottom && anchorX)
        setTailX(*anchorX - frame.left());
    else
        setTailX(std::nullopt);
    scheduleHide(notice);
}

void BuddyNoticeCenter::showNext()
{
    m_currentWasShown = false;
    if (!m_queue.pop(m_services.clock.now()))
        return;
    const QPointer<BuddyNoticeCenter> self(this);
    m_services.scheduler.after(nextBubbleDelay, this, [self] {
        // A push that took the bubble meanwhile has shown its notice already; showing it again
        // would only restart its peek and its auto-hide.
        if (self && !self->m_currentWasShown)
            self->showCurrent();
    });
}

void BuddyNoticeCenter::dismissBubble()
{
    cancelHide();
    if (m_bubblePanel && m_bubblePanel->isShown())
        m_bubblePanel->dismiss();
    showNext();
}

void BuddyNoticeCenter::scheduleHide(const BuddyNotice& notice)
{
    cancelHide();
    if (notice.priority() == pellandrine::BuddyPriority::urgent)
        return;
    m_hideScheduled = true;
    const int generation = m_hideGeneration;
    const QPointer<BuddyNoticeCenter> self(this);
    m_services.scheduler.after(hideAfter, this, [self, generation] {
        if (self)
            self->hideStep(generation);
    });
}

void BuddyNoticeCenter::cancelHide()
{
    ++m_hideGeneration;
    m_hideScheduled = false;
}

void BuddyNoticeCenter::hideStep(int generation)
{
    if (generation != m_hideGeneration)
        return;
    if (m_isPointerOnBubble) {
        const QPointer<BuddyNoticeCenter> self(this);
        m_services.scheduler.after(hoverRecheck, this, [self, generation] {
            if (self)
                self->hideStep(generation);
        });
        return;
    }
    dismissBubble();
}

void BuddyNoticeCenter::setPointerOnBubble(bool value)
{
    if (m_isPointerOnBubble == value)
        return;
    m_isPointerOnBubble = value;
    emit isPointerOnBubbleChanged();
}

std::optional<double> BuddyNoticeCenter::buddyAnchorX() const
{
    const std::optional<QRectF> bar = m_bar ? m_bar->barFrame() : std::nullopt;
    const std::optional<pellandrine::Profile> profile = m_context.model().activeProfile();
    if (!bar || !profile)
        return std::nullopt;
    for (const pellandrine::DockItem& item : profile->items) {
        if (item.widget != QStringLiteral("buddy"))
            continue;
        const auto frame = m_context.tileFrames().constFind(item.id);
        if (frame == m_context.tileFrames().cend())
            return std::nullopt;
        // The tiles are laid out 8 points inside the visible bar.
        return bar->left() + 8 + frame->center().x();
    }
    return std::nullopt;
}

void BuddyNoticeCenter::toggleInbox()
{
    const std::optional<QRectF> bar = m_bar ? m_bar->barFrame() : std::nullopt;
    if (!bar || !m_inboxPanel)
        return;
    if (m_inboxPanel->isShown()) {
        m_inboxPanel->dismiss();
        return;
    }
    cancelHide();
    m_queue.clear();
    if (m_bubblePanel && m_bubblePanel->isShown())
        m_bubblePanel->dismiss();
    const QDateTime now = m_services.clock.now();
    refreshDigest(m_watch.focusedAgents(now), now);
    m_inboxPanel->show(*bar, m_settings.dockEdge(), true, buddyAnchorX());
}

void BuddyNoticeCenter::perform(const BuddyAction& action, const BuddyNotice& notice)
{
    switch (action.kind()) {
    case BuddyAction::Kind::join:
        // The link comes from a calendar entry: only a web address is handed to the browser.
        if (WebLink::isWebLink(action.url()) && m_services.openURL)
            m_services.openURL(action.url());
        break;
    case BuddyAction::Kind::openAgent: {
        const QString desktopID = action.agent().bundleID();
        if (!m_services.workspace.activateRunningApplication(desktopID))
            (void)m_services.workspace.launchApplication(desktopID);
        break;
    }
    case BuddyAction::Kind::snooze:
        m_engine.snooze(notice, action.minutes(), m_services.clock.now());
        if (Buddy* buddy = m_context.buddy()) {
            buddy->keepLively(livelySeconds);
            buddy->fire(QStringLiteral("nod"));
        }
        break;
    case BuddyAction::Kind::openDiskCleanup:
        openDiskCleanup();
        break;
    case BuddyAction::Kind::openInbox:
        dismissBubble();
        if (!m_inboxPanel || !m_inboxPanel->isShown())
            toggleInbox();
        return;
    }
    dismissBubble();
    if (m_inboxPanel && m_inboxPanel->isShown())
        m_inboxPanel->dismiss();
}

void BuddyNoticeCenter::performAction(const QString& noticeID, int index)
{
    std::optional<BuddyNotice> notice;
    if (m_bubble && m_bubble->id() == noticeID)
        notice = m_bubble;
    for (qsizetype i = 0; !notice && i < m_recent.size(); ++i)
        if (m_recent.at(i).id() == noticeID)
            notice = m_recent.at(i);
    if (!notice || index < 0 || index >= notice->actions().size())
        return;
    perform(notice->actions().at(index), *notice);
}

void BuddyNoticeCenter::clearAll()
{
    if (!m_recent.isEmpty()) {
        m_recent.clear();
        emit recentChanged();
    }
    if (!m_digest.isEmpty()) {
        m_digest.clear();
        emit digestChanged();
    }
}

void BuddyNoticeCenter::ask(const QString& question)
{
    if (m_inboxPanel && m_inboxPanel->isShown())
        m_inboxPanel->dismiss();
    m_context.askBuddy(question);
}

void BuddyNoticeCenter::fireTrigger(const BuddyNotice& notice)
{
    if (Buddy* buddy = m_context.buddy())
        buddy->fire(pellandrine::rawValue(notice.trigger()));
}

void BuddyNoticeCenter::setBubble(const BuddyNotice& notice)
{
    if (m_bubble == notice)
        return;
    m_bubble = notice;
    emit bubbleChanged();
}

void BuddyNoticeCenter::setBubbleMore(int value)
{
    if (m_bubbleMore == value)
        return;
    m_bubbleMore = value;
    emit bubbleMoreChanged();
}

void BuddyNoticeCenter::setTailX(std::optional<double> value)
{
    if (m_tailX == value)
        return;
    m_tailX = value;
    emit tailXChanged();
}

QVariantMap BuddyNoticeCenter::noticeValue(const BuddyNotice& notice) const
{
    QVariantList actions;
    for (const BuddyAction& action : notice.actions())
        actions.append(QVariantMap{{QStringLiteral("title"), action.label()}});
    return {{QStringLiteral("id"), notice.id()},
            {QStringLiteral("rule"), pellandrine::rawValue(notice.rule())},
            {QStringLiteral("title"), notice.title()},
            {QStringLiteral("detail"), notice.detail()},
            {QStringLiteral("actions"), actions},
            {QStringLiteral("time"), shortTime(notice.date(), m_services.zone)}};
}

QVariantMap BuddyNoticeCenter::bubbleValue() const
{
    return m_bubble ? noticeValue(*m_bubble) : QVariantMap();
}

QVariantList BuddyNoticeCenter::recentValue() const
{
    QVariantList list;
    list.reserve(m_recent.size());
    for (const BuddyNotice& notice : m_recent)
        list.append(noticeValue(notice));
    return list;
}

QVariantList BuddyNoticeCenter::digestValue() const
{
    QVariantList list;
    list.reserve(m_digest.size());
    for (const AgentWatch::DigestEntry& entry : m_digest)
        list.append(QVariantMap{{QStringLiteral("sessionID"), entry.sessionID},
                                {QStringLiteral("desktopID"), entry.kind.bundleID()},
                                {QStringLiteral("kind"), entry.kind.rawValue()},
                                {QStringLiteral("heading"), entry.heading()},
                                {QStringLiteral("lines"), pellandrine::BuddyInboxRules::shownLines(entry.lines)}});
    return list;
}

QString BuddyNoticeCenter::digestSinceValue() const
{
    return m_digestSince ? shortTime(*m_digestSince, m_services.zone) : QString();
}

QVariant BuddyNoticeCenter::tailXValue() const
{
    return m_tailX ? QVariant(*m_tailX) : QVariant();
}

} // namespace quorvelle
