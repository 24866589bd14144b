#include "NoticeFixtures.h"

#include <PellandrineCore/notices/BuddyNoticeEngine.h>
#include <PellandrineCore/time/EpochSecondsText.h>

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;
using namespace notice_fixtures;

namespace {

using S = AgentStatus;

QString T(const QDateTime& moment)
{
    return epochSecondsText(moment);
}

std::optional<BuddyNotice> only(const QList<BuddyNotice>& notices)
{
    EXPECT_LE(notices.size(), 1) << ids(notices).join(", ").toStdString();
    return notices.isEmpty() ? std::nullopt : std::optional<BuddyNotice>(notices.first());
}

// One session stepped through the rules every 10 s by a script of (seconds from 10:00, status).
struct AgentRun {
    BuddyNoticeEngine engine;
    QList<std::pair<QDateTime, BuddyNotice>> raised;

    void play(const QList<std::pair<int, std::optional<AgentSession>>>& script, bool focused = false)
    {
        for (const auto& [seconds, s] : script) {
            BuddySignals snapshot;
            if (s)
                snapshot.agents.append(*s);
            if (focused)
                snapshot.focusedAgents.insert(AgentKind::claudeCode);
            const QDateTime now = at(10).addSecs(seconds);
            for (const BuddyNotice& n : engine.candidates(snapshot, true, now, calendar()))
                raised.append({ now, n });
        }
    }
    // Seconds from 10:00 to seconds, every 10 s, in one status.
    static QList<std::pair<int, std::optional<AgentSession>>> span(int from, int to, const AgentSession& s)
    {
        QList<std::pair<int, std::optional<AgentSession>>> out;
        for (int t = from; t <= to; t += 10)
            out.append({ t, s });
        return out;
    }
    [[nodiscard]] QList<std::pair<QDateTime, BuddyNotice>> of(BuddyRule rule) const
    {
        QList<std::pair<QDateTime, BuddyNotice>> out;
        for (const auto& entry : raised)
            if (entry.second.rule() == rule)
                out.append(entry);
        return out;
    }
};

TEST(BuddyAgentRulesTest, StillWorkingOncePerQuarterHour)
{
    AgentRun run;
    run.play(AgentRun::span(0, 1810, session("s", S::working)));
    const auto still = run.of(BuddyRule::agentStillWorking);
    ASSERT_FALSE(still.isEmpty());
    EXPECT_EQ(still.first().first, at(10, 15));
    const QString quarter1 = "stillWorking:s:" + T(at(10)) + ":1";
    const QString quarter2 = "stillWorking:s:" + T(at(10)) + ":2";
    QStringList distinct;
    for (const auto& [when, n] : still) {
        if (distinct.isEmpty() || distinct.last() != n.id())
            distinct.append(n.id());
        EXPECT_EQ(n.id(), when < at(10, 30) ? quarter1 : quarter2);
    }
    EXPECT_EQ(distinct, QStringList({ quarter1, quarter2 }));
    const BuddyNotice& first = still.first().second;
    EXPECT_EQ(first.title(), "Claude Code still working");
    EXPECT_EQ(first.detail(), "15 min so far.");
    EXPECT_EQ(first.actions(), QList<BuddyAction> { BuddyAction::openAgent(AgentKind::claudeCode) });
    EXPECT_EQ(first.sessionID(), "s");
    EXPECT_EQ(first.expiresAt(), std::nullopt);
    EXPECT_EQ(first.date(), at(10, 15));
}

TEST(BuddyAgentRulesTest, TextsWithAndWithoutProjectAndDetail)
{
    BuddyNoticeEngine engine;
    const AgentSession plain = session("a", S::working, std::nullopt, std::nullopt, AgentKind::codex);
    const AgentSession full = session("b", S::working, QString("site"), QString("Editing files"), AgentKind::cursor);
    (void)engine.candidates(Signals().agent(plain).agent(full), false, at(10), calendar());
    const auto still = engine.candidates(Signals().agent(plain).agent(full), false, at(10, 15, 59), calendar());
    ASSERT_EQ(still.size(), 2);
    EXPECT_EQ(still[0].detail(), "15 min so far.");
    EXPECT_EQ(still[1].detail(), "15 min so far in site, now Editing files.");
    EXPECT_EQ(still[1].title(), "Cursor still working");

    AgentSession waiting = plain;
    waiting.status = S::needsInput;
    AgentSession waitingIn = full;
    waitingIn.status = S::needsInput;
    waitingIn.kind = AgentKind::antigravity;
    const auto asks = engine.candidates(Signals().agent(waiting).agent(waitingIn), false, at(10, 16), calendar());
    ASSERT_EQ(asks.size(), 2);
    EXPECT_EQ(asks[0].id(), "needsInput:a");
    EXPECT_EQ(asks[0].title(), "Codex needs you");
    EXPECT_EQ(asks[0].detail(), "Waiting for your answer.");
    EXPECT_EQ(asks[1].title(), "Antigravity needs you");
    EXPECT_EQ(asks[1].detail(), "Waiting for your answer in site.");
    EXPECT_EQ(asks[1].actions(), QList<BuddyAction> { BuddyAction::openAgent(AgentKind::antigravity) });
}

TEST(BuddyAgentRulesTest, ARunEndsWithAtMostOneNotice)
{
    const AgentSession working = session("s", S::working, QString("site"));
    const AgentSession waiting = session("s", S::needsInput, QString("site"));
    const AgentSession finished = session("s", S::finished, QString("site"));
    const AgentSession idle = session("s", S::idle);

    // Needing input does not end the run: the finish counts from the first working sighting.
    AgentRun run;
    run.play(AgentRun::span(0, 290, working) + AgentRun::span(300, 350, waiting) + AgentRun::span(360, 1190, working)
        + AgentRun::span(1200, 1300, finished));
    const auto done = run.of(BuddyRule::agentFinished);
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.first().second.id(), "finished:s:" + T(at(10)));
    EXPECT_EQ(done.first().second.title(), "Claude Code finished");
    EXPECT_EQ(done.first().second.detail(), "A 20-minute run in site.");
    EXPECT_TRUE(run.engine.workingSince().isEmpty());

    const struct {
        int endsAfter;
        AgentSession end;
        std::optional<QString> detail;
    } table[] = {
        { 240, finished, std::nullopt },
        { 299, finished, std::nullopt },
        { 300, finished, QString("A 5-minute run in site.") },
        { 30, idle, QString("No activity for 10 minutes, after 1 min of work.") },
        { 1000, idle, QString("No activity for 10 minutes, after 16 min of work.") },
    };
    for (const auto& row : table) {
        AgentRun r;
        r.play({ { 0, working }, { row.endsAfter, row.end }, { row.endsAfter + 10, row.end } });
        const auto last = r.raised.isEmpty() ? std::nullopt : std::optional<BuddyNotice>(r.raised.last().second);
        EXPECT_EQ(last ? std::optional<QString>(last->detail()) : std::nullopt, row.detail) << row.endsAfter;
        EXPECT_LE(r.raised.size(), 1);
    }

    // First seen already finished or idle: no run, nothing to report.
    AgentRun late;
    late.play({ { 0, finished }, { 10, idle } });
    EXPECT_TRUE(late.raised.isEmpty());
}

TEST(BuddyAgentRulesTest, FocusedAgentsKeepTheirBookkeeping)
{
    AgentRun run;
    run.play({ { 0, session("s", S::needsInput) }, { 10, session("s", S::working) } }, true);
    EXPECT_TRUE(run.raised.isEmpty());
    EXPECT_EQ(run.engine.workingSince().value("s"), at(10));
    run.play({ { 1000, session("s", S::finished) } }, true);
    EXPECT_TRUE(run.raised.isEmpty());
    run.play({ { 1010, session("s", S::finished) }, { 1020, session("s", S::idle) } });
    EXPECT_TRUE(run.raised.isEmpty());

    // Without the flag a focused kind is reported.
    BuddyNoticeEngine engine;
    BuddySignals snapshot = Signals().agent(session("s", S::needsInput));
    snapshot.focusedAgents.insert(AgentKind::claudeCode);
    EXPECT_EQ(engine.candidates(snapshot, false, at(10), calendar()).size(), 1);
}

TEST(BuddyAgentRulesTest, ASessionThatComesBackStartsANewRun)
{
    AgentRun run;
    run.play(AgentRun::span(0, 600, session("s", S::working)));
    run.play({ { 610, std::nullopt } });
    EXPECT_TRUE(run.engine.workingSince().isEmpty());
    run.play(AgentRun::span(620, 1520, session("s", S::working)));
    const auto still = run.of(BuddyRule::agentStillWorking);
    ASSERT_FALSE(still.isEmpty());
    EXPECT_EQ(still.first().first, at(10).addSecs(1520));
    EXPECT_EQ(still.first().second.id(), "stillWorking:s:" + T(at(10).addSecs(620)) + ":1");
}

TEST(BuddyAgentRulesTest, FinishedTodayCountsEachSessionOnceAndOnlyToday)
{
    BuddyNoticeEngine engine;
    AgentSession yesterday = session("old", S::finished);
    yesterday.updatedAt = at(23, 30, 0, -1);
    AgentSession today = session("new", S::finished);
    // 23:30 UTC of the 9th is already the 10th in the test zone.
    AgentSession lateUTC = session("edge", S::finished);
    lateUTC.updatedAt = QDateTime(QDate(2026, 3, 9), QTime(23, 30), QTimeZone::utc());
    (void)engine.candidates(Signals().agent(yesterday).agent(today).agent(lateUTC), false, at(12), calendar());
    (void)engine.candidates(Signals().agent(today), false, at(12, 0, 10), calendar());
    EXPECT_EQ(engine.finishedToday(), QSet<QString>({ "new", "edge" }));
    EXPECT_EQ(engine.finishedDay(), "2026-03-10");

    (void)engine.candidates(Signals(), false, at(0, 0, 10, 1), calendar());
    EXPECT_TRUE(engine.finishedToday().isEmpty());
    EXPECT_EQ(engine.finishedDay(), "2026-03-11");
}

TEST(BuddyMeetingRulesTest, SoonThenStarting)
{
    const QDateTime now = at(12);
    const struct {
        int delta;
        const char* id;
        const char* detail;
        std::optional<QDateTime> expiresAt;
    } table[] = {
        { 301, nullptr, nullptr, std::nullopt },
        { 300, "meeting:m:soon", "Starts in 5 min, at 12:05.", now.addSecs(300) },
        { 61, "meeting:m:soon", "Starts in 2 min, at 12:01.", now.addSecs(61) },
        { 60, "meeting:m:soon", "Starts in 1 min, at 12:01.", now.addSecs(60) },
        { 1, "meeting:m:soon", "Starts in 1 min, at 12:00.", now.addSecs(1) },
        { 0, "meeting:m:start", "Starts now.", now.addSecs(300) },
        { -299, "meeting:m:start", "Starts now.", now.addSecs(1) },
        { -300, nullptr, nullptr, std::nullopt },
    };
    for (const auto& row : table) {
        for (const bool withLink : { true, false }) {
            BuddyNoticeEngine engine;
            const std::optional<QUrl> link
                = withLink ? std::optional<QUrl>(QUrl("https://meet.example/m")) : std::nullopt;
            const auto n
                = only(engine.candidates(Signals().meeting("m", now.addSecs(row.delta), link), false, now, calendar()));
            ASSERT_EQ(n.has_value(), row.id != nullptr) << row.delta;
            if (!n)
                continue;
            EXPECT_EQ(n->id(), QLatin1String(row.id));
            EXPECT_EQ(n->title(), "Standup m");
            EXPECT_EQ(n->detail(), QLatin1String(row.detail));
            EXPECT_EQ(n->expiresAt(), row.expiresAt);
            EXPECT_EQ(n->sessionID(), std::nullopt);
            EXPECT_EQ(n->actions(), withLink ? QList<BuddyAction> { BuddyAction::join(*link) } : QList<BuddyAction> {});
        }
    }
}

TEST(BuddyMeetingRulesTest, TenThousandMeetingsRaiseOneNoticeEach)
{
    BuddyNoticeEngine engine;
    Signals snapshot;
    for (int i = 0; i < 10000; ++i)
        snapshot.meeting(QString::number(i % 5000), at(12).addSecs(60 + i % 200));
    // Half the ids repeat: one notice per id.
    const QList<BuddyNotice> out = engine.step(snapshot, openPolicy(), at(12), calendar());
    EXPECT_EQ(out.size(), 5000);
    EXPECT_TRUE(engine.step(snapshot, openPolicy(), at(12, 0, 10), calendar()).isEmpty());
}

ClaudeLimits::Limits planLimits(std::optional<double> session, std::optional<double> week, const QDateTime& resets)
{
    ClaudeLimits::Limits limits;
    if (session)
        limits.session = CodexUsage::Window { *session, 300, resets };
    if (week)
        limits.week = CodexUsage::Window { *week, 10080, resets.addDays(2) };
    return limits;
}

TEST(BuddyLimitRulesTest, PlanLimitsOrTheTokenBudget)
{
    const QDateTime now = at(12);
    const QDateTime resets = at(14, 30);
    const UsageBlock block { at(11), at(16), 800000, 10 };
    const UsageBlock overBudget { at(11), at(16), 5000000, 10 };
    const qint64 max = std::numeric_limits<qint64>::max();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    const auto claude = [&](std::optional<double> session, std::optional<double> week) {
        BuddySignals s;
        s.claudeLimits = planLimits(session, week, resets);
        s.claudeBlock = overBudget;
        s.claudeBudgetTokens = 1000000;
        return s;
    };
    const auto budget = [&](qint64 tokens, std::optional<qint64> budgetTokens, const QDateTime& end) {
        BuddySignals s;
        s.claudeBlock = UsageBlock { at(11), end, tokens, 1 };
        s.claudeBudgetTokens = budgetTokens;
        return s;
    };
    const auto codex = [&](double session, std::optional<double> week, const QDateTime& reset) {
        BuddySignals s;
        s.codex = CodexUsage::Limits { CodexUsage::Window { session, 300, reset }, std::nullopt, at(11) };
        if (week)
            s.codex->week = CodexUsage::Window { *week, 10080, reset.addDays(2) };
        return s;
    };

    const struct {
        const char* name;
        BuddySignals snapshot;
        QStringList titles;
    } table[] = {
        { "session below, week above: the budget is not looked at", claude(79.9, 85),
            { "Claude at 85% of the weekly limit" } },
        { "both windows", claude(80, 99.99),
            { "Claude at 80% of the session limit", "Claude at 99% of the weekly limit" } },
        { "plan limits without a window still stand in for the budget", claude(std::nullopt, std::nullopt), {} },
        { "budget reached", budget(block.tokens, 1000000, at(16)), { "Claude at 80% of your 5-hour budget" } },
        { "one token short", budget(799999, 1000000, at(16)), {} },
        { "budget 0", budget(800000, 0, at(16)), {} },
        { "no budget", budget(800000, std::nullopt, at(16)), {} },
        { "block over", budget(800000, 1000000, now), {} },
        { "tokens at the integer limit with a budget of 1", budget(max, 1, at(16)),
            { "Claude at 9,223,372,036,854,775,807% of your 5-hour budget" } },
        { "negative tokens", budget(-max, 1, at(16)), {} },
        { "codex both", codex(80, 95.5, resets),
            { "Codex at 80% of the 5-hour limit", "Codex at 95% of the weekly limit" } },
        { "codex reset passed", codex(99, std::nullopt, now), {} },
        { "percent NaN", codex(nan, nan, resets), {} },
        { "percent +inf", codex(inf, inf, resets), {} },
        { "percent -inf", codex(-inf, std::nullopt, resets), {} },
        { "percent -1", codex(-1, std::nullopt, resets), {} },
        { "percent 1e308", codex(1e308, std::nullopt, resets),
            { "Codex at 9,223,372,036,854,775,807% of the 5-hour limit" } },
        { "claude percent +inf", claude(inf, std::nullopt), {} },
    };
    for (const auto& row : table) {
        BuddyNoticeEngine engine;
        QStringList titles;
        for (const BuddyNotice& n : engine.candidates(row.snapshot, false, now, calendar())) {
            titles.append(n.title());
            EXPECT_TRUE(n.actions().isEmpty());
            EXPECT_EQ(n.sessionID(), std::nullopt);
        }
        EXPECT_EQ(titles, row.titles) << row.name;
    }
}

TEST(BuddyLimitRulesTest, IdsNameTheWindowAndDetailsItsReset)
{
    BuddyNoticeEngine engine;
    BuddySignals s;
    s.claudeLimits = planLimits(90, 90, at(14, 30));
    s.codex = CodexUsage::Limits { CodexUsage::Window { 90, 300, at(15) },
        CodexUsage::Window { 90, 10080, at(9, 5, 0, 3) }, at(11) };
    const QList<BuddyNotice> out = engine.candidates(s, false, at(12), calendar());
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0].id(), "claude.session:" + T(at(14, 30)));
    EXPECT_EQ(out[0].detail(), "It resets at 14:30.");
    EXPECT_EQ(out[0].expiresAt(), at(14, 30));
    EXPECT_EQ(out[1].id(), "claude.week:" + T(at(14, 30, 0, 2)));
    EXPECT_EQ(out[1].detail(), "It resets Thursday 14:30.");
    EXPECT_EQ(out[2].id(), "codex.session:" + T(at(15)));
    EXPECT_EQ(out[2].rule(), BuddyRule::codexSession);
    EXPECT_EQ(out[3].id(), "codex.week:" + T(at(9, 5, 0, 3)));
    EXPECT_EQ(out[3].detail(), "It resets Friday 09:05.");
    EXPECT_EQ(out[3].rule(), BuddyRule::codexWeek);

    BuddySignals budget;
    budget.claudeBlock = UsageBlock { at(11), at(16), 900000, 3 };
    budget.claudeBudgetTokens = 1000000;
    const auto n = only(engine.candidates(budget, false, at(12), calendar()));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->id(), "claude:" + T(at(11)));
    EXPECT_EQ(n->title(), "Claude at 90% of your 5-hour budget");
    EXPECT_EQ(n->detail(), "The window resets at 16:00.");
    EXPECT_EQ(n->expiresAt(), at(16));
}

TEST(BuddySystemRulesTest, BatteryAndDisk)
{
    const struct {
        const char* name;
        BuddySignals snapshot;
        const char* id;
        const char* title;
        const char* detail;
        QList<BuddyAction> actions;
    } table[] = {
        { "battery 20", Signals().battery(20), nullptr, nullptr, nullptr, {} },
        { "battery 19", Signals().battery(19), "battery.low", "Battery at 19%", "Time to find a charger.",
            { BuddyAction::snooze(15) } },
        { "battery 10", Signals().battery(10), "battery.low", "Battery at 10%", "Time to find a charger.",
            { BuddyAction::snooze(15) } },
        { "battery 9", Signals().battery(9), "battery.critical", "Battery at 9%", "Plug in now to keep your work.",
            {} },
        { "battery 5 charging", Signals().battery(5, true), nullptr, nullptr, nullptr, {} },
        { "disk 10 GB", Signals().disk(10'000'000'000), nullptr, nullptr, nullptr, {} },
        { "disk a byte less", Signals().disk(9'999'999'999), "disk.low", "Disk almost full",
            "10 GB free. Caches can go.", { BuddyAction::openDiskCleanup(), BuddyAction::snooze(60) } },
        { "disk 1.5 GB", Signals().disk(1'500'000'000), "disk.low", "Disk almost full", "1.5 GB free. Caches can go.",
            { BuddyAction::openDiskCleanup(), BuddyAction::snooze(60) } },
        { "disk 0", Signals().disk(0), nullptr, nullptr, nullptr, {} },
        { "disk negative", Signals().disk(-5), nullptr, nullptr, nullptr, {} },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        BuddyNoticeEngine engine;
        const auto n = only(engine.candidates(row.snapshot, false, at(12), calendar()));
        ASSERT_EQ(n.has_value(), row.id != nullptr);
        if (!n)
            continue;
        EXPECT_EQ(n->id(), QLatin1String(row.id));
        EXPECT_EQ(n->title(), QLatin1String(row.title));
        EXPECT_EQ(n->detail(), QString::fromUtf8(row.detail));
        EXPECT_EQ(n->actions(), row.actions);
        EXPECT_EQ(n->expiresAt(), std::nullopt);
    }
}

TEST(BuddySystemRulesTest, ProcessorBusyForTwoMinutes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        QList<std::optional<double>> loads; // one per 10 s
        bool raisedAtLast;
    } table[] = {
        { "110 s", QList<std::optional<double>>(12, 0.95), false },
        { "120 s", QList<std::optional<double>>(13, 0.95), true },
        { "a step at 0.9 resets the spell",
            { 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.9, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95 }, false },
        { "no figure resets it",
            { 0.95, 0.95, std::nullopt, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95 }, false },
        { "NaN resets it", { 0.95, nan, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95 },
            false },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        BuddyNoticeEngine engine;
        QList<BuddyNotice> last;
        for (qsizetype i = 0; i < row.loads.size(); ++i) {
            BuddySignals s;
            s.cpuUsage = row.loads[i];
            last = engine.candidates(s, false, at(12).addSecs(10 * i), calendar());
        }
        EXPECT_EQ(!last.isEmpty(), row.raisedAtLast);
    }

    BuddyNoticeEngine engine;
    BuddySignals busy;
    busy.cpuUsage = 1.0;
    (void)engine.candidates(busy, false, at(12), calendar());
    auto n = only(engine.candidates(busy, false, at(12, 2), calendar()));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->id(), "cpu.high");
    EXPECT_EQ(n->title(), "Your computer is working hard");
    EXPECT_EQ(n->detail(), "CPU above 90% for 2 minutes.");
    EXPECT_EQ(n->expiresAt(), at(12, 12));
    busy.topProcess = "cc1plus";
    n = only(engine.candidates(busy, false, at(12, 2, 10), calendar()));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->detail(), "CPU above 90% for 2 minutes. Mostly cc1plus.");
    EXPECT_EQ(engine.cpuHighSince(), at(12));
}

TEST(BuddyHealthRulesTest, WaterAndPhaseEnds)
{
    BuddyNoticeEngine engine;
    EXPECT_TRUE(engine.candidates(Signals().water(at(14), 1), false, at(13, 59, 50), calendar()).isEmpty());
    auto n = only(engine.candidates(Signals().water(at(14), 1), false, at(14), calendar()));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->id(), "water:" + T(at(14)));
    EXPECT_EQ(n->title(), "Time for some water");
    EXPECT_EQ(n->detail(), "1 glass today.");
    EXPECT_EQ(n->actions(), QList<BuddyAction> { BuddyAction::snooze(15) });
    n = only(engine.candidates(Signals().water(at(14), 0), false, at(14, 30), calendar()));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->id(), "water:" + T(at(14)));
    EXPECT_EQ(n->detail(), "0 glasses today.");

    n = only(engine.candidates(Signals().phaseEnded(BuddySignals::PhaseEnd::focus, 3), false, at(15), calendar()));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->id(), "focusEnded:" + T(at(15)));
    EXPECT_EQ(n->title(), "Focus session done");
    EXPECT_EQ(n->detail(), "3 today. Take a break.");
    n = only(engine.candidates(Signals().phaseEnded(BuddySignals::PhaseEnd::breakTime), false, at(15, 5), calendar()));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->id(), "breakOver:" + T(at(15, 5)));
    EXPECT_EQ(n->title(), "Break is over");
    EXPECT_EQ(n->detail(), "Ready for the next focus session.");
}

TEST(BuddyHealthRulesTest, DaySummaryOnceAnEvening)
{
    BuddyNoticeEngine engine;
    const auto summaries = [&](const QDateTime& now, const BuddySignals& s = BuddySignals()) {
        QStringList out;
        for (const BuddyNotice& n : engine.candidates(s, false, now, calendar()))
            if (n.rule() == BuddyRule::daySummary)
                out.append(n.id() + " " + n.detail());
        return out;
    };
    // One finished run today.
    const AgentSession working = session("s", S::working);
    AgentSession finished = session("s", S::finished);
    finished.updatedAt = at(17);
    (void)engine.candidates(Signals().agent(working), false, at(16), calendar());
    EXPECT_TRUE(summaries(at(17, 59, 59), Signals().agent(finished)).isEmpty());
    BuddySignals evening;
    evening.focusSessionsToday = 2;
    EXPECT_EQ(summaries(at(18), evening),
        QStringList({ "summary:2026-03-10 1 agent run finished \u00B7 2 focus \u00B7 0 glasses of water." }));
    EXPECT_EQ(engine.lastSummaryDay(), "2026-03-10");
    EXPECT_TRUE(summaries(at(18, 0, 10)).isEmpty());
    EXPECT_TRUE(summaries(at(0, 30, 0, 1)).isEmpty());
    EXPECT_TRUE(summaries(at(17, 59, 50, 1)).isEmpty());
    BuddySignals next;
    next.waterGlassesToday = 1;
    EXPECT_EQ(summaries(at(18, 0, 0, 1), next),
        QStringList({ "summary:2026-03-11 0 agent runs finished \u00B7 0 focus \u00B7 1 glass of water." }));

    // Restored at launch: a restart the same evening does not repeat it.
    BuddyNoticeEngine restarted(QString("2026-03-10"));
    EXPECT_TRUE(restarted.candidates(BuddySignals(), false, at(20), calendar()).isEmpty());
    // 17:30 UTC is 18:30 in the test zone.
    BuddyNoticeEngine fresh;
    EXPECT_EQ(fresh
                  .candidates(
                      BuddySignals(), false, QDateTime(QDate(2026, 3, 10), QTime(17, 30), QTimeZone::utc()), calendar())
                  .size(),
        1);
}

} // namespace
