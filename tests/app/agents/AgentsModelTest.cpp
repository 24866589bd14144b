/*
 * Takes AgentsModel through whole refreshes: a reader collects sessions on another thread, the
 * model takes over the result, and the tests look at the counts, the list, the signals and the
 * notifications posted. Most tests share a fixture whose reader returns what the test has set, so
 * a row of collections plays out a session's life from status to status. Timers run on a fake
 * scheduler that the test advances, while the work on the other thread is really waited for. The
 * last test reads log files through a ClaudeCodeReader and adds a folder watch.
 */
#include "support/FakeFolderWatch.h"
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "agents/AgentsModel.h"
#include "agents/AgentsPreferences.h"

#include <PellandrineCore/agents/ClaudeCodeReader.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QSemaphore>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::AgentKind;
using pellandrine::AgentSession;
using pellandrine::AgentStatus;

namespace {

// A reader whose answer the test sets; it can be held inside a collection until the test lets go.
class ScriptedReader final : public pellandrine::AgentSessionReader {
public:
    // Runs on the collecting thread. The call is counted before the hold, so a test sees it in
    // `calls` while the collection is still stuck. When held, `entered` tells the test that the
    // reader is inside, and `gate` blocks until the test releases it.
    QList<AgentSession> sessions(const pellandrine::AgentHome&, const QDateTime&) const override
    {
        calls.fetchAndAddRelaxed(1);
        if (held.loadRelaxed()) {
            entered.release();
            gate.acquire();
        }
        // Locked only after the gate, so set() does not block while a collection is held.
        QMutexLocker lock(&mutex);
        return answer;
    }
    void set(QList<AgentSession> sessions)
    {
        QMutexLocker lock(&mutex);
        answer = std::move(sessions);
    }

    mutable QMutex mutex;
    QList<AgentSession> answer;
    mutable QAtomicInt calls;
    QAtomicInt held;
    mutable QSemaphore entered;
    mutable QSemaphore gate;
};

// The time is fixed, 09:30:00 less `secondsAgo` (09:29:50 by default), so two calls with the same
// arguments give equal sessions and only a deliberate difference counts as a change.
AgentSession session(const QString& id, AgentStatus status, AgentKind kind = AgentKind::cursor,
                     std::optional<QString> project = std::nullopt, qint64 secondsAgo = 10)
{
    return AgentSession{id,
                        kind,
                        QStringLiteral("Fix the build"),
                        std::move(project),
                        std::nullopt,
                        status,
                        QDateTime(QDate(2026, 12, 12), QTime(9, 30), QTimeZone::utc()).addSecs(-secondsAgo)};
}

// Each test has its own home, fakes, reader and model, and nothing is collected until it calls
// refresh() or start().
class AgentsModelTest : public testing::Test {
protected:
    AgentsModelTest()
    {
        settings = std::make_unique<AgentsPreferences>(fakes.defaults());
        model = std::make_unique<AgentsModel>(
            *settings,
            AgentsModel::Services{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(), fakes.workspace()},
            pellandrine::AgentReaderList{reader});
    }

    // One refresh that collects `sessions`, applied before this returns.
    void collect(const QList<AgentSession>& sessions)
    {
        reader->set(sessions);
        // The answer must be set before this, since the reader may be asked as soon as the refresh
        // starts. A timeout below ends only this helper; the calling test goes on.
        model->refresh();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model->isRefreshing(); }, 5000));
    }
    // One "identifier|title|body" string for each notification, in the order posted.
    [[nodiscard]] QStringList posted()
    {
        QStringList out;
        for (const UserNotificationRequest& request : fakes.notifications().posted)
            out << request.identifier + '|' + request.title + '|' + request.body;
        return out;
    }

    TempHome home;
    FakePlatform fakes{home};
    std::shared_ptr<ScriptedReader> reader = std::make_shared<ScriptedReader>();
    std::unique_ptr<AgentsPreferences> settings;
    // Declared last and so destroyed first, while the settings and fakes it was built with still
    // exist.
    std::unique_ptr<AgentsModel> model;
};

TEST_F(AgentsModelTest, NeedsInputAndFinishedAfterWorkingAreNotifiedFromTheSecondResultOn)
{
    // Already waiting at launch: the first result tells nobody.
    collect({session("cursor:a", AgentStatus::needsInput, AgentKind::cursor, QStringLiteral("web"))});
    EXPECT_TRUE(model->hasLoadedOnce());
    EXPECT_TRUE(posted().isEmpty());

    // Puts both sessions to work, so that the next collection holds a change from working to needs
    // input for each.
    collect({session("cursor:a", AgentStatus::working, AgentKind::cursor, QStringLiteral("web")),
             session("cursor:b", AgentStatus::working)});
    collect({session("cursor:a", AgentStatus::needsInput, AgentKind::cursor, QStringLiteral("web")),
             session("cursor:b", AgentStatus::needsInput)});
    // The body is the project, "web", or the agent's name when the session has no project, as for
    // cursor:b.
    EXPECT_EQ(posted(), QStringList({"cursor:a|Cursor needs you|web", "cursor:b|Cursor needs you|Cursor"}));

    // Back to work and waiting again: a second notice under the same identifier.
    collect({session("cursor:a", AgentStatus::working, AgentKind::cursor, QStringLiteral("web"))});
    // cursor:b has been gone since the collection before, which posts nothing, so only cursor:a
    // adds a notice and the total is 3.
    collect({session("cursor:a", AgentStatus::needsInput, AgentKind::cursor, QStringLiteral("web"))});
    ASSERT_EQ(posted().size(), 3);
    EXPECT_EQ(posted().last(), "cursor:a|Cursor needs you|web");

    // Ageing to idle, vanishing, and a new session never notify.
    collect({session("claude:x", AgentStatus::working, AgentKind::claudeCode),
             session("codex:y", AgentStatus::working, AgentKind::codex)});
    // Three cases at once: claude:x goes from working to idle, codex:y is gone, and codex:new
    // already needs input when first seen. The total stays at 3.
    collect({session("claude:x", AgentStatus::idle, AgentKind::claudeCode),
             session("codex:new", AgentStatus::needsInput, AgentKind::codex)});
    EXPECT_EQ(posted().size(), 3);
}

TEST_F(AgentsModelTest, FinishingCallsBackFirstAndNotifiesOnlyWhenNotificationsAreOn)
{
    // Records how many notifications were out at the moment of each callback, which shows the
    // order of the two.
    QList<qsizetype> postedAtCallback;
    model->onSessionFinished = [&] { postedAtCallback.append(fakes.notifications().posted.size()); };
    collect({session("claude:x", AgentStatus::working, AgentKind::claudeCode)});

    settings->setAgentNotifications(false);
    collect({session("claude:x", AgentStatus::finished, AgentKind::claudeCode)});
    // The callback runs even with notifications off; the setting holds back only the notice.
    EXPECT_EQ(postedAtCallback, QList<qsizetype>({0}));
    EXPECT_TRUE(posted().isEmpty());

    settings->setAgentNotifications(true);
    // The session has to work again first, as a finish is reported only on the change from working
    // to finished.
    collect({session("claude:x", AgentStatus::working, AgentKind::claudeCode, QStringLiteral("api"))});
    collect({session("claude:x", AgentStatus::finished, AgentKind::claudeCode, QStringLiteral("api"))});
    // The second 0 shows the order: one notice is out by now, but none was when the callback ran.
    EXPECT_EQ(postedAtCallback, QList<qsizetype>({0, 0}));
    EXPECT_EQ(posted(), QStringList({"claude:x|Claude Code finished|api"}));
}

TEST_F(AgentsModelTest, PublishesOnlyChangesAndCountsByStatus)
{
    QSignalSpy changed(model.get(), &AgentsModel::sessionsChanged);
    const QList<AgentSession> result{session("a", AgentStatus::needsInput), session("b", AgentStatus::working),
                                     session("c", AgentStatus::working), session("d", AgentStatus::finished),
                                     session("e", AgentStatus::idle)};
    collect(result);
    collect(result);
    // The second, equal result is not published.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->sessions(), result);
    EXPECT_EQ(model->needsInputCount(), 1);
    EXPECT_EQ(model->workingCount(), 2);
    EXPECT_EQ(model->finishedCount(), 1);
    EXPECT_EQ(model->sessionList()->count(), 5);

    // Any field counts as a change, and the row changes in place.
    QSignalSpy reset(model->sessionList(), &QAbstractItemModel::modelReset);
    // Attached once the five rows are in place, so only the signals of the edited result are
    // counted.
    QSignalSpy rowChanged(model->sessionList(), &QAbstractItemModel::dataChanged);
    QList<AgentSession> later = result;
    later[1].detail = QStringLiteral("Running tests");
    collect(later);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(rowChanged.count(), 1);
    // The first argument of dataChanged is the top left index: row 1 is "b", the session whose
    // detail was edited.
    EXPECT_EQ(rowChanged.first().first().value<QModelIndex>().row(), 1);
    EXPECT_EQ(model->sessionList()->data(model->sessionList()->index(1), AgentSessionList::SubtitleRole).toString(),
              "Cursor · Running tests");
}

TEST_F(AgentsModelTest, SwitchedOffTheListEmptiesAndComesBackWithoutNotices)
{
    collect({session("a", AgentStatus::working)});
    settings->setAgentsEnabled(false);
    model->refresh();
    // With agents switched off, refresh() empties the list before it returns and starts no
    // collection, so there is nothing to wait for.
    EXPECT_FALSE(model->isRefreshing());
    EXPECT_TRUE(model->sessions().isEmpty());
    EXPECT_EQ(model->workingCount(), 0);
    const int calls = reader->calls.loadRelaxed();

    settings->setAgentsEnabled(true);
    // "a" was working before the switch-off, so this would be a notice in an unbroken run. The
    // first result after switching on is treated like the first at launch and only sets the state
    // to compare with.
    collect({session("a", AgentStatus::needsInput)});
    EXPECT_EQ(reader->calls.loadRelaxed(), calls + 1);
    EXPECT_EQ(model->needsInputCount(), 1);
    EXPECT_TRUE(posted().isEmpty());
}

TEST_F(AgentsModelTest, CollectionsRunOffTheMainThreadOneAtATime)
{
    // Set before the refresh, or the reader could run through without stopping.
    reader->held.storeRelaxed(1);
    reader->set({session("a", AgentStatus::working)});
    model->refresh();
    // The collection is under way on another thread while this one goes on.
    ASSERT_TRUE(reader->entered.tryAcquire(1, 5000));
    EXPECT_TRUE(model->isRefreshing());
    // Both calls come while a collection is running and are dropped, not queued: the count is
    // still 1 at the end of the test.
    model->refresh();
    model->refresh();
    // Gives any result already handed over the chance to arrive, so the empty list below means
    // that nothing has been applied.
    QCoreApplication::processEvents();
    EXPECT_EQ(reader->calls.loadRelaxed(), 1);
    EXPECT_TRUE(model->sessions().isEmpty());

    // The hold is lifted before the release, so a further collection would run through and show up
    // in the count instead of blocking at the gate.
    reader->held.storeRelaxed(0);
    reader->gate.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model->isRefreshing(); }, 5000));
    EXPECT_EQ(model->sessions().size(), 1);
    EXPECT_EQ(reader->calls.loadRelaxed(), 1);
}

TEST_F(AgentsModelTest, StartRefreshesEveryThreeSecondsAndAsksLeaveOnlyWhenNotificationsAreOn)
{
    reader->set({session("a", AgentStatus::working)});
    model->start();
    EXPECT_TRUE(model->isRefreshing());
    EXPECT_EQ(fakes.notifications().authorizationRequests, 1);
    model->start();
    EXPECT_EQ(fakes.notifications().authorizationRequests, 1);
    // The scheduler is fake but the collection is not, so its end has to be waited for in real
    // time.
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->sessions().size() == 1 && !model->isRefreshing(); }, 5000));
    EXPECT_EQ(reader->calls.loadRelaxed(), 1) << "a second start refreshes nothing";
    // The next refresh three seconds after the start, not before, and one every three seconds.
    for (int refreshes = 2; refreshes <= 3; ++refreshes) {
        // 2999 ms and then 1 ms pin the interval to exactly 3000 ms; the second pass shows that
        // the timer repeats.
        fakes.scheduler().advance(std::chrono::milliseconds(2999));
        EXPECT_FALSE(model->isRefreshing());
        fakes.scheduler().advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(model->isRefreshing());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model->isRefreshing(); }, 5000));
        EXPECT_EQ(reader->calls.loadRelaxed(), refreshes);
    }

    settings->setAgentNotifications(false);
    // A second model, because the first has already started and a repeated start() does nothing.
    // The fakes are shared, so the request count stays at the 1 made by the first.
    AgentsModel quiet(*settings,
                      AgentsModel::Services{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(),
                                            fakes.workspace()},
                      pellandrine::AgentReaderList{reader});
    quiet.start();
    EXPECT_EQ(fakes.notifications().authorizationRequests, 1);
    // Lets the collection end before `quiet` goes out of scope.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !quiet.isRefreshing(); }, 5000));
}

TEST_F(AgentsModelTest, OpenAppActivatesARunningAppElseLaunchesAnInstalledOne)
{
    collect({session("codex:1", AgentStatus::working, AgentKind::codex),
             session("cursor:1", AgentStatus::working, AgentKind::cursor),
             session("claude:1", AgentStatus::working, AgentKind::claudeCode)});
    FakeWorkspace& workspace = fakes.workspace();
    // codex is both running and installed, which shows that activating comes before launching;
    // cursor is only installed, and claude is neither.
    workspace.running = {"codex"};
    workspace.installed = {"codex", "cursor"};

    model->openApp(QStringLiteral("codex:1"));
    EXPECT_EQ(workspace.activated, QStringList({"codex"}));
    EXPECT_TRUE(workspace.launched.isEmpty());

    model->openApp(QStringLiteral("cursor:1"));
    EXPECT_EQ(workspace.launched, QStringList({"cursor"}));

    // Not installed, or no such session: nothing happens.
    model->openApp(QStringLiteral("claude:1"));
    model->openApp(QStringLiteral("claude:gone"));
    EXPECT_EQ(workspace.activated, QStringList({"codex"}));
    EXPECT_EQ(workspace.launched, QStringList({"cursor"}));
}

TEST_F(AgentsModelTest, AgesAreReadAgainstTheClock)
{
    const QDateTime now = fakes.clock().now();
    EXPECT_EQ(model->ageText(now.addSecs(-42)), "42s ago");
    // 10805 seconds: only the largest unit is shown, and the 5 seconds over three hours are
    // dropped.
    EXPECT_EQ(model->ageText(now.addSecs(-3 * 3600 - 5)), "3h ago");
}

// With a folder watch, a refresh with nothing changed hands nothing to the main thread; the
// folder the watch names is listed again, and once a minute everything is, in case the watch missed
// an event.
TEST(AgentsModelWatchTest, RefreshesListOnlyWhatTheWatchReports)
{
    TempHome home;
    FakePlatform fakes{home};
    AgentsPreferences settings{fakes.defaults()};
    FakeFolderWatch watch;
    AgentsModel model{settings,
                      AgentsModel::Services{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(),
                                            fakes.workspace()},
                      pellandrine::AgentReaderList{std::make_shared<pellandrine::ClaudeCodeReader>(
                          std::make_shared<pellandrine::SessionCache>())},
                      &watch};
    const QString projects = home.path(".claude/projects");
    const QString project = projects + "/-home-me-shop";
    // Appends to one log, so every call carries the same session further. The modification time is
    // set from the fake clock, 5 seconds back, to agree with the time the model sees. That is done
    // through a second opening, after the first is closed, so that writing out the data cannot
    // stamp the file again; ReadWrite keeps its content.
    const auto write = [&](const QByteArray& lines) {
        ASSERT_TRUE(QDir().mkpath(project));
        QFile log(project + "/s1.jsonl");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Append));
        log.write(lines);
        log.close();
        ASSERT_TRUE(log.open(QIODevice::ReadWrite));
        log.setFileTime(fakes.clock().now().addSecs(-5), QFileDevice::FileModificationTime);
    };
    const auto refresh = [&] {
        model.refresh();
        return QTest::qWaitFor([&] { return !model.isRefreshing(); }, 5000);
    };
    write(R"({"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":"go"}})"
          "\n");
    QSignalSpy changed(&model, &AgentsModel::sessionsChanged);
    ASSERT_TRUE(refresh());
    ASSERT_EQ(model.workingCount(), 1);
    EXPECT_EQ(model.appliedCollections(), 1);
    QStringList watched = watch.watched;
    watched.sort();
    // Both the parent and the project folder are watched. The list is sorted first because the
    // order of watching does not matter.
    EXPECT_EQ(watched, QStringList({projects, project}));

    // Nothing changed.
    ASSERT_TRUE(refresh());
    // The refresh ran to its end, but with no reported folder there was no new result to apply.
    EXPECT_EQ(model.appliedCollections(), 1);
    EXPECT_EQ(changed.size(), 1);

    // The turn ends; the watch reports the folder.
    write(R"({"type":"system","subtype":"stop_hook_summary","cwd":"/home/me/shop"})"
          "\n");
    watch.change(project);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(model.finishedCount(), 1);
    // The session was working in the applied result before, so its finish is notified.
    EXPECT_EQ(fakes.notifications().posted.size(), 1);

    // A change the watch missed shows at the next full listing.
    write(R"({"type":"user","cwd":"/home/me/shop","message":{"role":"user","content":"more"}})"
          "\n");
    // No watch.change() follows this write, so only a full listing can find it. The loop has a
    // limit, so it ends even if the session never turns up.
    int refreshes = 0;
    while (model.workingCount() == 0 && refreshes < AgentsModel::fullListingEvery + 1) {
        ASSERT_TRUE(refresh());
        ++refreshes;
    }
    EXPECT_EQ(model.workingCount(), 1);
    // More than one, since the first refresh after the write must not see it yet.
    EXPECT_GT(refreshes, 1);
    EXPECT_LE(refreshes, AgentsModel::fullListingEvery);
    // Each refresh takes the watch's reports once, full listing or not: three refreshes before the
    // loop, then those in it.
    EXPECT_EQ(watch.takes, 3 + refreshes);
}

} // namespace
