#pragma once

#include "BuddyCalendar.h"
#include "BuddyNotice.h"
#include "BuddyPolicy.h"
#include "BuddySignals.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <map>
#include <optional>
#include <utility>

namespace pellandrine {

// Decides what Buddy says. Each step runs the rules over a fresh snapshot of signals and passes
// their candidates through a memory kept from step to step: a condition that held at the previous
// step is not announced again, each rule's cool-down spaces out repeats, the policy drops what the
// user does not want, quiet hours drop all but urgent notices, a running focus session holds
// notices back until it ends, and snoozed notices come back when their time has come.
//
// A plain value: it shows and stores nothing. Only `lastSummaryDay` outlives the process; its
// owner restores and saves it.
class BuddyNoticeEngine {
public:
    struct Snoozed {
        BuddyNotice notice;
        QDateTime until;

        friend bool operator==(const Snoozed&, const Snoozed&) = default;
    };

    // A processor notice lasts this long.
    static constexpr double cpuNoticeLifetime = 600;
    // `lastFired` forgets a firing this many seconds after it.
    static constexpr double firingMemory = 86400;
    // The day's summary is offered from this hour of the local day on.
    static constexpr int summaryHour = 18;

    explicit BuddyNoticeEngine(std::optional<QString> lastSummaryDay = std::nullopt);

    // The notices to raise now, urgent first, then important, then info; within one priority the
    // candidates that got through, then those back from a snooze, then those released from the
    // focus hold. Never fails.
    [[nodiscard]] QList<BuddyNotice> step(
        const BuddySignals& snapshot, const BuddyPolicy& policy, const QDateTime& now, const BuddyCalendar& calendar);
    // Brings `notice` back at the first step at least `minutes` minutes after `now`, if it still
    // stands then; replaces an earlier snooze of the same id.
    void snooze(const BuddyNotice& notice, int minutes, const QDateTime& now);

    // What the rules see in the snapshot, in rule order, before any filtering. Keeps the rules'
    // bookkeeping (run starts, finished runs, the busy spell, the summary day); `step` is its
    // only caller in the application.
    [[nodiscard]] QList<BuddyNotice> candidates(
        const BuddySignals& snapshot, bool onlyUnfocusedAgents, const QDateTime& now, const BuddyCalendar& calendar);

    // The day key of the last day whose summary was offered.
    [[nodiscard]] const std::optional<QString>& lastSummaryDay() const { return m_lastSummaryDay; }
    // Takes the day its owner was told of from elsewhere (another writer of the stored day), so a
    // day's summary is offered once however many write the day.
    void restoreLastSummaryDay(std::optional<QString> day) { m_lastSummaryDay = std::move(day); }
    // Held back while a focus session runs; no two share an id.
    [[nodiscard]] const QList<BuddyNotice>& held() const { return m_held; }
    // Each agent session's run start: when it was first seen working or needing input.
    [[nodiscard]] const QHash<QString, QDateTime>& workingSince() const { return m_workingSince; }
    // Sessions seen finished on `finishedDay`.
    [[nodiscard]] const QSet<QString>& finishedToday() const { return m_finishedToday; }
    [[nodiscard]] const std::optional<QString>& finishedDay() const { return m_finishedDay; }
    // Since when the processor has been busy.
    [[nodiscard]] const std::optional<QDateTime>& cpuHighSince() const { return m_cpuHighSince; }
    // The previous step's candidate ids, except those of one-shot rules.
    [[nodiscard]] const QSet<QString>& active() const { return m_active; }
    // When a candidate with each id last got past de-duplication and cool-down.
    [[nodiscard]] const QHash<QString, QDateTime>& lastFired() const { return m_lastFired; }
    // Snoozed notices by id, visited in id order when they come back.
    [[nodiscard]] const std::map<QString, Snoozed>& snoozed() const { return m_snoozed; }

private:
    void agentCandidates(const AgentSession& session, const BuddySignals& snapshot, bool onlyUnfocusedAgents,
        const QDateTime& now, const QString& today, const BuddyCalendar& calendar, QList<BuddyNotice>& out);
    void limitCandidates(const BuddySignals& snapshot, const QDateTime& now, const BuddyCalendar& calendar,
        QList<BuddyNotice>& out) const;
    void systemCandidates(
        const BuddySignals& snapshot, const QDateTime& now, const BuddyCalendar& calendar, QList<BuddyNotice>& out);
    void healthCandidates(const BuddySignals& snapshot, const QDateTime& now, const QString& today,
        const BuddyCalendar& calendar, QList<BuddyNotice>& out);

    std::optional<QString> m_lastSummaryDay;
    QList<BuddyNotice> m_held;
    QHash<QString, QDateTime> m_workingSince;
    QSet<QString> m_finishedToday;
    std::optional<QString> m_finishedDay;
    std::optional<QDateTime> m_cpuHighSince;
    QSet<QString> m_active;
    QHash<QString, QDateTime> m_lastFired;
    std::map<QString, Snoozed> m_snoozed;
};

} // namespace pellandrine
