// The rules behind BuddyNoticeEngine::candidates: agents, meetings, limits, system and health.
#include "BuddyNoticeEngine.h"

#include <PellandrineCore/agents/RunStarts.h>
#include <PellandrineCore/store/Saturating.h>
#include <PellandrineCore/system/CountText.h>
#include <PellandrineCore/system/PercentText.h>
#include <PellandrineCore/time/DayKey.h>
#include <PellandrineCore/time/EpochSecondsText.h>
#include <PellandrineCore/time/SecondsBetween.h>

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace pellandrine {

namespace BuddyNoticeEngineRules {

// A still-working notice per full quarter hour of a run.
constexpr double stillWorkingEvery = 900;
// Shorter runs end without a finished notice.
constexpr double leastFinishedRun = 300;
// A meeting is soon this long before its start, and starting this long after it.
constexpr double meetingWindow = 300;
// Two scales are in use: plan windows report percentages from 0 to 100, while the budget check
// works on a fraction.
constexpr double limitPercent = 80;
constexpr double budgetShare = 0.8;
// Both battery bounds are exclusive: 20 % raises nothing, 19 % down to 10 % is low, and 9 % or
// less is critical.
constexpr int batteryLowBelow = 20;
constexpr int batteryCriticalBelow = 10;
// Decimal bytes, so 10 GB rather than 10 GiB.
constexpr qint64 diskLowBelow = 10'000'000'000;
constexpr double cpuHighAbove = 0.9;
constexpr double cpuHighFor = 120;

const QString middleDot = QStringLiteral(" \u00B7 ");

QString number(qint64 value)
{
    return QString::number(value);
}

// Whole minutes of a span, at least 1.
qint64 minutesOf(double seconds)
{
    // The floor of 1 keeps a span under a minute from being shown as 0 min.
    return std::max<qint64>(1, Saturating::toInt64(seconds / 60));
}

// Stamps the notice with the time of the step as its date. Without the last two arguments it
// belongs to no agent session and has no expiry, so it then lasts as long as its rule keeps
// finding it.
BuddyNotice make(const QString& id, BuddyRule rule, const QString& title, const QString& detail,
    const QList<BuddyAction>& actions, const QDateTime& now, const std::optional<QString>& sessionID = std::nullopt,
    const std::optional<QDateTime>& expiresAt = std::nullopt)
{
    return BuddyNotice(id, rule, title, detail, actions, sessionID, now, expiresAt);
}

// A plan window near its limit: still running and used at least 80 %. A percentage that is not a
// number a file can honestly hold counts as no figure at all.
bool isWindowNearLimit(const CodexUsage::Window& window, const QDateTime& now)
{
    // A window whose reset time has come no longer counts, even if the snapshot still carries its
    // old percentage. The finite check also stops an infinite value, which would otherwise pass
    // the comparison with the limit.
    return now < window.resetsAt && std::isfinite(window.usedPercent) && window.usedPercent >= limitPercent;
}

} // namespace BuddyNoticeEngineRules

// Runs the rule groups in a fixed order, which is also the order of the result. Besides building
// notices it updates the engine's bookkeeping, so a second call with the same snapshot can give a
// different list: the day's summary, for instance, is in the first one only.
QList<BuddyNotice> BuddyNoticeEngine::candidates(
    const BuddySignals& snapshot, bool onlyUnfocusedAgents, const QDateTime& now, const BuddyCalendar& calendar)
{
    using namespace BuddyNoticeEngineRules;
    QList<BuddyNotice> out;

    const QString today = dayKey(now, calendar.zone);
    // Has to come before the agent loop, which adds to the set, so that runs from yesterday are
    // not counted in today's summary. On the first call no day is stored, which compares as
    // different and sets it.
    if (m_finishedDay != today) {
        m_finishedDay = today;
        m_finishedToday.clear();
    }

    for (const AgentSession& session : snapshot.agents)
        agentCandidates(session, snapshot, onlyUnfocusedAgents, now, today, calendar, out);
    RunStarts::forgetGone(m_workingSince, snapshot.agents);

    for (const BuddySignals::Meeting& meeting : snapshot.meetings) {
        const double delta = secondsBetween(now, meeting.start);
        QList<BuddyAction> actions;
        // A meeting without a link still gets its notice, just without the join button.
        if (meeting.url)
            actions.append(BuddyAction::join(*meeting.url));
        // The span is positive before the start and negative after it. The two branches meet at 0,
        // which belongs to the second, so a meeting is never both soon and starting in one step.
        if (delta > 0 && delta <= meetingWindow) {
            // Rounded up so the text does not promise less time than there is: 61 s reads as 2 min
            // and 300 s as 5 min.
            const qint64 minutes = std::max<qint64>(1, Saturating::toInt64(std::ceil(delta / 60)));
            // The suffix gives this notice a different id from the starting one, so having
            // announced the meeting as soon does not suppress the announcement at its start. It
            // expires at the start, when its text stops being true.
            out.append(make(QStringLiteral("meeting:") + meeting.id + QStringLiteral(":soon"), BuddyRule::meetingSoon,
                meeting.title,
                QStringLiteral("Starts in ") + number(minutes) + QStringLiteral(" min, at ")
                    + calendar.shortTime(meeting.start) + QLatin1Char('.'),
                actions, now, std::nullopt, meeting.start));
        } else if (delta > -meetingWindow && delta <= 0) {
            // Expires when the window after the start closes, so a notice held back or snoozed
            // beyond that is dropped instead of saying that the meeting starts now.
            out.append(make(QStringLiteral("meeting:") + meeting.id + QStringLiteral(":start"), BuddyRule::meetingStart,
                meeting.title, QStringLiteral("Starts now."), actions, now, std::nullopt,
                meeting.start.addSecs(static_cast<qint64>(meetingWindow))));
        }
    }

    limitCandidates(snapshot, now, calendar, out);
    systemCandidates(snapshot, now, calendar, out);
    // Comes after the agent loop because the summary counts the finished runs which that loop
    // collects.
    healthCandidates(snapshot, now, today, calendar, out);
    return out;
}

// Raises at most one notice for the session, chosen by its status, and then updates its run start.
// The start is read first, so the rules below work with what the previous steps recorded; a
// session seen for the first time has no start and can raise only the notice that it needs input.
void BuddyNoticeEngine::agentCandidates(const AgentSession& session, const BuddySignals& snapshot,
    bool onlyUnfocusedAgents, const QDateTime& now, const QString& today, const BuddyCalendar& calendar,
    QList<BuddyNotice>& out)
{
    using namespace BuddyNoticeEngineRules;
    const QString name = session.kind.displayName();
    const QString inProject = session.project ? QStringLiteral(" in ") + *session.project : QString();
    const auto startEntry = m_workingSince.constFind(session.id);
    const std::optional<QDateTime> start
        = startEntry != m_workingSince.cend() ? std::optional<QDateTime>(*startEntry) : std::nullopt;
    const double ran = start ? secondsBetween(*start, now) : 0;
    // Without a start this comes out as 1, but the branches that print it check for a start first.
    const qint64 minutes = minutesOf(ran);

    // Done before the focus test, so a run counts towards the day's summary even when its notice
    // is withheld. The set holds session ids, so a session that finishes twice in a day counts
    // once.
    if (session.status == AgentStatus::finished && dayKey(session.updatedAt, calendar.zone) == today)
        m_finishedToday.insert(session.id);

    // A session counts as focused by its agent kind, so having one agent in front silences every
    // session of that kind, including requests for input. With the option off, focus makes no
    // difference.
    const bool focused = onlyUnfocusedAgents && snapshot.focusedAgents.contains(session.kind);
    if (!focused) {
        const QList<BuddyAction> open { BuddyAction::openAgent(session.kind) };
        // Passes the session id along so that notices about the same session can be merged later.
        const auto raise = [&](const QString& id, BuddyRule rule, const QString& title, const QString& detail) {
            out.append(make(id, rule, title, detail, open, now, session.id));
        };
        switch (session.status) {
        case AgentStatus::needsInput:
            // The id has no run start or counter in it, so it stays the same while the session
            // waits, and the engine does not announce it again at each step.
            raise(QStringLiteral("needsInput:") + session.id, BuddyRule::agentNeedsInput,
                name + QStringLiteral(" needs you"),
                QStringLiteral("Waiting for your answer") + inProject + QLatin1Char('.'));
            break;
        case AgentStatus::working:
            if (start && ran >= stillWorkingEvery) {
                // The count of full quarters is part of the id, so each new quarter makes a new
                // notice while steps within one quarter repeat the old id. A run of 2000 s is in
                // quarter 2 and reads as 33 min; at 2700 s it becomes quarter 3.
                const qint64 quarters = Saturating::toInt64(ran / stillWorkingEvery);
                const QString currently = session.detail ? QStringLiteral(", now ") + *session.detail : QString();
                raise(QStringLiteral("stillWorking:") + session.id + QLatin1Char(':') + epochSecondsText(*start)
                        + QLatin1Char(':') + number(quarters),
                    BuddyRule::agentStillWorking, name + QStringLiteral(" still working"),
                    number(minutes) + QStringLiteral(" min so far") + inProject + currently + QLatin1Char('.'));
            }
            break;
        case AgentStatus::finished:
            // The run start in the id tells a session's runs apart, so a second run gets its own
            // finished notice. A run of 299 s raises none, one of 300 s reads as 5 minutes.
            if (start && ran >= leastFinishedRun)
                raise(QStringLiteral("finished:") + session.id + QLatin1Char(':') + epochSecondsText(*start),
                    BuddyRule::agentFinished, name + QStringLiteral(" finished"),
                    QStringLiteral("A ") + number(minutes) + QStringLiteral("-minute run") + inProject
                        + QLatin1Char('.'));
            break;
        case AgentStatus::idle:
            // Needs a recorded start, so a session that was idle from the beginning raises
            // nothing. Unlike a finished run, a stopped one has no least length.
            if (start)
                raise(QStringLiteral("stopped:") + session.id + QLatin1Char(':') + epochSecondsText(*start),
                    BuddyRule::agentStopped, name + QStringLiteral(" stopped"),
                    QStringLiteral("No activity for 10 minutes") + inProject + QStringLiteral(", after ")
                        + number(minutes) + QStringLiteral(" min of work."));
            break;
        }
    }

    // Stays outside the focus test, so run starts are kept up to date while notices are withheld.
    // Moving it above the switch would let the rules see the start after this step's status had
    // been applied.
    RunStarts::follow(m_workingSince, session.id, session.status, now);
}

// Each id carries the reset time, or the block's start for the budget, so a limit is announced
// afresh in the next window. The notices expire when their window ends.
void BuddyNoticeEngine::limitCandidates(
    const BuddySignals& snapshot, const QDateTime& now, const BuddyCalendar& calendar, QList<BuddyNotice>& out) const
{
    using namespace BuddyNoticeEngineRules;
    const auto percent = [](double value) { return percentText(Saturating::toInt64(value)); };

    // The plan limits, when the status-line hook supplies them, stand in for the user's own budget.
    if (snapshot.claudeLimits) {
        // The five-hour and weekly windows are tested separately, so both can raise a notice in
        // the same step. Either may be absent.
        if (const auto& session = snapshot.claudeLimits->session; session && isWindowNearLimit(*session, now))
            out.append(make(QStringLiteral("claude.session:") + epochSecondsText(session->resetsAt),
                BuddyRule::claudeLimit,
                QStringLiteral("Claude at ") + percent(session->usedPercent) + QStringLiteral(" of the session limit"),
                QStringLiteral("It resets at ") + calendar.shortTime(session->resetsAt) + QLatin1Char('.'), {}, now,
                std::nullopt, session->resetsAt));
        if (const auto& week = snapshot.claudeLimits->week; week && isWindowNearLimit(*week, now))
            out.append(
                make(QStringLiteral("claude.week:") + epochSecondsText(week->resetsAt), BuddyRule::claudeLimit,
                    QStringLiteral("Claude at ") + percent(week->usedPercent) + QStringLiteral(" of the weekly limit"),
                    QStringLiteral("It resets ") + calendar.weekdayTime(week->resetsAt) + QLatin1Char('.'), {}, now,
                    std::nullopt, week->resetsAt));
    } else if (snapshot.claudeBlock && snapshot.claudeBudgetTokens && *snapshot.claudeBudgetTokens >= 1
        && now < snapshot.claudeBlock->end) {
        const UsageBlock& block = *snapshot.claudeBlock;
        // Converted before dividing, since whole-number division would drop the fraction. With
        // 450,000 of 500,000 tokens the ratio is 0.9, shown as 90 %; it is not capped, so going
        // over the budget reads as more than 100 %.
        const double ratio = static_cast<double>(block.tokens) / static_cast<double>(*snapshot.claudeBudgetTokens);
        if (ratio >= budgetShare)
            out.append(make(QStringLiteral("claude:") + epochSecondsText(block.start), BuddyRule::claudeLimit,
                QStringLiteral("Claude at ") + percent(ratio * 100) + QStringLiteral(" of your 5-hour budget"),
                QStringLiteral("The window resets at ") + calendar.shortTime(block.end) + QLatin1Char('.'), {}, now,
                std::nullopt, block.end));
    }

    if (snapshot.codex) {
        // Unlike the weekly window, this one is not optional, so only the reset time and
        // percentage are checked.
        if (const auto& session = snapshot.codex->session; isWindowNearLimit(session, now))
            out.append(make(QStringLiteral("codex.session:") + epochSecondsText(session.resetsAt),
                BuddyRule::codexSession,
                QStringLiteral("Codex at ") + percent(session.usedPercent) + QStringLiteral(" of the 5-hour limit"),
                QStringLiteral("It resets at ") + calendar.shortTime(session.resetsAt) + QLatin1Char('.'), {}, now,
                std::nullopt, session.resetsAt));
        if (const auto& week = snapshot.codex->week; week && isWindowNearLimit(*week, now))
            out.append(
                make(QStringLiteral("codex.week:") + epochSecondsText(week->resetsAt), BuddyRule::codexWeek,
                    QStringLiteral("Codex at ") + percent(week->usedPercent) + QStringLiteral(" of the weekly limit"),
                    QStringLiteral("It resets ") + calendar.weekdayTime(week->resetsAt) + QLatin1Char('.'), {}, now,
                    std::nullopt, week->resetsAt));
    }
}

// Battery, disk and processor are judged independently and use fixed ids, so a lasting condition
// keeps one id from step to step. The processor rule alone needs memory, the start of the busy
// spell.
void BuddyNoticeEngine::systemCandidates(
    const BuddySignals& snapshot, const QDateTime& now, const BuddyCalendar& calendar, QList<BuddyNotice>& out)
{
    using namespace BuddyNoticeEngineRules;

    if (const auto& battery = snapshot.battery; battery && !battery->isCharging && battery->percent < batteryLowBelow) {
        const QString title = QStringLiteral("Battery at ") + percentText(battery->percent);
        // Only one of the two is raised. They have different ids, so falling from 10 % to 9 %
        // brings a new notice even though the low one was already announced. Only the low one
        // offers a snooze.
        if (battery->percent < batteryCriticalBelow)
            out.append(make(QStringLiteral("battery.critical"), BuddyRule::batteryCritical, title,
                QStringLiteral("Plug in now to keep your work."), {}, now));
        else
            out.append(make(QStringLiteral("battery.low"), BuddyRule::batteryLow, title,
                QStringLiteral("Time to find a charger."), { BuddyAction::snooze(15) }, now));
    }

    // A reading of zero or less is treated as no reading and raises nothing.
    if (const auto& free = snapshot.diskFreeBytes; free && *free > 0 && *free < diskLowBelow)
        out.append(make(QStringLiteral("disk.low"), BuddyRule::diskLow, QStringLiteral("Disk almost full"),
            calendar.byteCount(*free) + QStringLiteral(" free. Caches can go."),
            { BuddyAction::openDiskCleanup(), BuddyAction::snooze(60) }, now));

    // Written as a negated comparison so that a reading that is not a number also ends the spell,
    // as a missing one does. One step at or below 90 % restarts the count.
    if (!snapshot.cpuUsage || !(*snapshot.cpuUsage > cpuHighAbove))
        m_cpuHighSince.reset();
    else if (!m_cpuHighSince)
        m_cpuHighSince = now;
    // The spell begins at the step that first saw the high load, so that step measures 0 s and the
    // notice comes at the first step 120 s or more later.
    if (m_cpuHighSince && secondsBetween(*m_cpuHighSince, now) >= cpuHighFor) {
        QString detail = QStringLiteral("CPU above ") + percentText(qint64(cpuHighAbove * 100)) + QStringLiteral(" for 2 minutes.");
        if (snapshot.topProcess)
            detail += QStringLiteral(" Mostly ") + *snapshot.topProcess + QLatin1Char('.');
        // The expiry is counted from the current step, so each step that still finds the load high
        // makes a candidate with a later one.
        out.append(make(QStringLiteral("cpu.high"), BuddyRule::cpuHigh, QStringLiteral("Your computer is working hard"),
            detail, {}, now, std::nullopt, now.addSecs(static_cast<qint64>(cpuNoticeLifetime))));
    }
}

// Covers water, the end of a focus or break phase, and the day's summary. The first two depend on
// the snapshot alone; the summary also reads the finished runs and records the day it was offered.
void BuddyNoticeEngine::healthCandidates(const BuddySignals& snapshot, const QDateTime& now, const QString& today,
    const BuddyCalendar& calendar, QList<BuddyNotice>& out)
{
    using namespace BuddyNoticeEngineRules;

    // The due time is in the id, so the reminder keeps one identity until the snapshot brings a
    // new due time, which then counts as a new reminder.
    if (snapshot.waterDueAt && now >= *snapshot.waterDueAt) {
        const qint64 glasses = snapshot.waterGlassesToday;
        out.append(make(QStringLiteral("water:") + epochSecondsText(*snapshot.waterDueAt), BuddyRule::water,
            QStringLiteral("Time for some water"),
            countText(glasses, u"glass", u"glasses") + QStringLiteral(" today."),
            { BuddyAction::snooze(15) }, now));
    }

    // The id takes the current time because the snapshot gives no moment for the end of the phase.
    // Each step that reports an ended phase at a new second therefore makes a new notice, so the
    // signal should be set for one step only.
    if (snapshot.phaseEnded == BuddySignals::PhaseEnd::breakTime)
        out.append(make(QStringLiteral("breakOver:") + epochSecondsText(now), BuddyRule::breakOver,
            QStringLiteral("Break is over"), QStringLiteral("Ready for the next focus session."), {}, now));
    else if (snapshot.phaseEnded == BuddySignals::PhaseEnd::focus)
        out.append(make(QStringLiteral("focusEnded:") + epochSecondsText(now), BuddyRule::focusEnded,
            QStringLiteral("Focus session done"),
            number(snapshot.focusSessionsToday) + QStringLiteral(" today. Take a break."), {}, now));

    // The hour is taken in the calendar's zone, the same one the day key uses, so both agree on
    // which day it is. The test holds from 18:00 until midnight, so a first step at 23:00 still
    // offers the summary; with no stored day the comparison counts as different.
    if (now.toTimeZone(calendar.zone).time().hour() >= BuddyNoticeEngine::summaryHour && m_lastSummaryDay != today) {
        // Offered once a day, whether or not the engine then lets it through.
        m_lastSummaryDay = today;
        const qint64 finished = m_finishedToday.size();
        const qint64 glasses = snapshot.waterGlassesToday;
        out.append(make(QStringLiteral("summary:") + today, BuddyRule::daySummary, QStringLiteral("Your day so far"),
            countText(finished, u"agent run", u"agent runs") + QStringLiteral(" finished")
                + middleDot + number(snapshot.focusSessionsToday) + QStringLiteral(" focus") + middleDot
                + countText(glasses, u"glass", u"glasses") + QStringLiteral(" of water."),
            {}, now));
    }
}

} // namespace pellandrine
