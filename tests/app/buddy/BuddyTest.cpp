#include "support/FakeAgentReader.h"
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "agents/AgentsModel.h"
#include "dock/kit/AnimationPlayer.h"
#include "buddy/Buddy.h"
#include "agents/AgentsPreferences.h"

#include <PellandrineCore/notices/BuddyTrigger.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;
using pellandrine::AgentSession;
using pellandrine::AgentStatus;
using pellandrine::BuddyMood;
using pellandrine::BuddyPace;

namespace {

// Buddy over a real agents model whose sessions the test sets, on the fake clock, scheduler and
// pointer. Buddy is made by each test, so the clock can be set first.
class BuddyTest : public testing::Test {
protected:
    BuddyTest()
    {
        settings = std::make_unique<AgentsPreferences>(fakes.defaults());
        agents = std::make_unique<AgentsModel>(
            *settings,
            AgentsModel::Services{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(), fakes.workspace()},
            pellandrine::AgentReaderList{reader});
    }

    Buddy& make()
    {
        buddy = std::make_unique<Buddy>(*agents, Buddy::Services{fakes.clock(), fakes.scheduler(), fakes.screens()});
        return *buddy;
    }
    void collect(QList<AgentSession> sessions)
    {
        reader->answer = std::move(sessions);
        agents->refresh();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !agents->isRefreshing(); }, 5000));
        fakes.scheduler().runPending();
    }
    AgentSession session(AgentStatus status, qint64 secondsAgo = 5)
    {
        AgentSession s;
        s.id = QStringLiteral("claude:%1").arg(int(status));
        s.kind = pellandrine::AgentKind::claudeCode;
        s.title = QStringLiteral("Fix the build");
        s.status = status;
        s.updatedAt = now().addSecs(-secondsAgo);
        return s;
    }
    [[nodiscard]] QDateTime now() { return fakes.clock().current; }
    // Moves the clock and the scheduler on together.
    void wait(std::chrono::milliseconds by) { fakes.scheduler().advance(by); }
    double number(const char* name) const { return buddy->player()->number(QString::fromLatin1(name)).value_or(-99); }

    TempHome home;
    FakePlatform fakes{home};
    std::shared_ptr<FakeAgentReader> reader = std::make_shared<FakeAgentReader>();
    std::unique_ptr<AgentsPreferences> settings;
    std::unique_ptr<AgentsModel> agents;
    std::unique_ptr<Buddy> buddy;
};

TEST_F(BuddyTest, OurAnimationFilesOfferWhatTheirCallersDrive)
{
    AnimationPlayer character(QStringLiteral("buddy"), QStringLiteral("Buddy"), QStringLiteral("BuddyMachine"), false);
    ASSERT_TRUE(character.isLoaded());
    for (const auto trigger : pellandrine::allBuddyTriggers)
        EXPECT_TRUE(character.fire(pellandrine::rawValue(trigger))) << pellandrine::rawValue(trigger).toStdString();
    for (const char* input : {"status", "lookX", "lookY"})
        EXPECT_TRUE(character.number(QString::fromLatin1(input))) << input;

    AnimationPlayer weather(QStringLiteral("weather"), QStringLiteral("Weather"), QStringLiteral("WeatherMachine"), false);
    ASSERT_TRUE(weather.isLoaded());
    EXPECT_TRUE(weather.setNumber(QStringLiteral("kind"), 6));
    AnimationPlayer splash(QStringLiteral("splash"), QStringLiteral("Splash"), QStringLiteral("SplashMachine"), false);
    ASSERT_TRUE(splash.isLoaded());
    EXPECT_TRUE(splash.fire(QStringLiteral("splash")));

    // A name the file lacks is skipped, and the state stays as it was.
    EXPECT_FALSE(character.fire(QStringLiteral("somersault")));
    EXPECT_FALSE(character.setNumber(QStringLiteral("kind"), 1));
    EXPECT_FALSE(character.number(QStringLiteral("kind")));
    // The artboard asked for must be the file's.
    AnimationPlayer wrong(QStringLiteral("weather"), QStringLiteral("Buddy"), QStringLiteral("BuddyMachine"), false);
    EXPECT_FALSE(wrong.isLoaded());
}

TEST_F(BuddyTest, ThePlayersClockRunsOnlyWhilePlayingAndOneShotsEnd)
{
    AnimationPlayer player(QStringLiteral("buddy"), QStringLiteral("Buddy"), QStringLiteral("BuddyMachine"), false);
    EXPECT_FALSE(player.isPlaying());
    player.setPreferredFramesPerSecond(30);
    player.play();
    QSignalSpy frames(&player, &AnimationPlayer::frameChanged);
    // A span of a fixed length: the frames counted in it are the point.
    QTest::qWait(300);
    // About nine frames in 0.3 s at 30 a second; never none, never a runaway.
    EXPECT_GE(frames.size(), 4);
    EXPECT_LE(frames.size(), 12);
    player.pause();
    frames.clear();
    // Time for frames that a paused player must not give.
    QTest::qWait(150);
    EXPECT_EQ(frames.size(), 0);

    ASSERT_TRUE(player.fire(QStringLiteral("wave")));
    player.advance(0.7);
    EXPECT_EQ(player.trigger(), "wave");
    EXPECT_NEAR(player.triggerProgress(), 0.5, 1e-9);
    player.advance(0.7);
    EXPECT_EQ(player.trigger(), "");
    EXPECT_EQ(player.triggerProgress(), 0);
}

TEST_F(BuddyTest, TheMoodFollowsItsInputsOnceAChangeSettles)
{
    Buddy& b = make();
    ASSERT_NE(b.player(), nullptr);
    EXPECT_EQ(b.mood(), BuddyMood::idle);
    QSignalSpy moods(&b, &Buddy::moodChanged);

    wait(10s);
    b.setListening(true);
    b.setThinking(true);
    EXPECT_EQ(b.mood(), BuddyMood::idle) << "the rule runs a turn of the loop later";
    fakes.scheduler().runPending();
    EXPECT_EQ(b.mood(), BuddyMood::thinking);
    EXPECT_EQ(moods.size(), 1) << "two changes at once give one run";
    EXPECT_EQ(number("status"), 4);
    EXPECT_EQ(b.livelyUntil(), now().addSecs(6)) << "a new mood renews the lively window";

    b.setThinking(false);
    fakes.scheduler().runPending();
    EXPECT_EQ(b.mood(), BuddyMood::listening);
    b.setListening(false);
    collect({session(AgentStatus::working)});
    EXPECT_EQ(b.mood(), BuddyMood::working);
    EXPECT_EQ(number("status"), 1);
    collect({session(AgentStatus::needsInput)});
    EXPECT_EQ(b.mood(), BuddyMood::needsInput);
    collect({});
    b.setQuietTime(true);
    fakes.scheduler().runPending();
    EXPECT_EQ(b.mood(), BuddyMood::sleeping);
    EXPECT_EQ(number("status"), 5);

    // Without activity for 1,201 s Buddy sleeps; a hover wakes it.
    b.setQuietTime(false);
    fakes.scheduler().runPending();
    wait(1201s);
    b.updateMood();
    EXPECT_EQ(b.mood(), BuddyMood::sleeping);
    b.noteInteraction();
    EXPECT_EQ(b.mood(), BuddyMood::idle);
    // A notice shown counts as activity too.
    wait(1201s);
    b.setLastNoticeAt(now());
    fakes.scheduler().runPending();
    EXPECT_EQ(b.mood(), BuddyMood::idle);
}

TEST_F(BuddyTest, HoveringWavesAtMostEveryThirtySeconds)
{
    Buddy& b = make();
    QSignalSpy fired(b.player(), &AnimationPlayer::fired);
    b.noteInteraction();
    wait(29s);
    b.noteInteraction();
    wait(1s);
    b.noteInteraction();
    ASSERT_EQ(fired.size(), 1) << "exactly 30 s after the wave does not wave";
    EXPECT_EQ(fired[0][0].toString(), "wave");
    EXPECT_EQ(b.livelyUntil(), now().addSecs(-30 + 6));
    wait(1s);
    b.noteInteraction();
    EXPECT_EQ(fired.size(), 2);
    EXPECT_EQ(b.livelyUntil(), now().addSecs(6));
}

TEST_F(BuddyTest, AnErrorShakesShowsForSixSecondsAndIsReEvaluatedAfterwards)
{
    Buddy& b = make();
    QSignalSpy fired(b.player(), &AnimationPlayer::fired);
    b.showError();
    fakes.scheduler().runPending();
    EXPECT_EQ(b.mood(), BuddyMood::error);
    EXPECT_EQ(number("status"), 6);
    ASSERT_EQ(fired.size(), 1);
    EXPECT_EQ(fired[0][0].toString(), "shake");

    // The window has ended: a re-run for another reason no longer gives error.
    fakes.clock().advance(6);
    b.setThinking(true);
    b.setThinking(false);
    fakes.scheduler().runPending();
    EXPECT_EQ(b.mood(), BuddyMood::idle);

    // Without any other change, the delayed run at 6.1 s ends the error mood.
    b.showError();
    fakes.scheduler().runPending();
    EXPECT_EQ(b.mood(), BuddyMood::error);
    wait(6s);
    EXPECT_EQ(b.mood(), BuddyMood::error);
    wait(100ms);
    EXPECT_EQ(b.mood(), BuddyMood::idle);
}

TEST_F(BuddyTest, AFinishedSessionCelebrates)
{
    Buddy& b = make();
    QSignalSpy fired(b.player(), &AnimationPlayer::fired);
    wait(60s);
    agents->onSessionFinished();
    ASSERT_EQ(fired.size(), 1);
    EXPECT_EQ(fired[0][0].toString(), "celebrate");
    EXPECT_EQ(b.livelyUntil(), now().addSecs(6));
    // Buddy gone, the agents' callback is harmless.
    buddy.reset();
    agents->onSessionFinished();
}

TEST_F(BuddyTest, ThePaceFollowsTheTileTheLivelyWindowAndSleep)
{
    Buddy& b = make();
    AnimationPlayer& player = *b.player();
    ASSERT_EQ(b.pace(), BuddyPace::paused) << "the first pace is applied at once, paused while hidden";
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(b.isFollowingPointer());

    b.setShown(true);
    EXPECT_EQ(b.pace(), BuddyPace::full);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.framesPerSecond(), 30);
    EXPECT_TRUE(b.isFollowingPointer());

    wait(7s);
    b.updatePace();
    EXPECT_EQ(b.pace(), BuddyPace::rest);
    EXPECT_EQ(player.framesPerSecond(), 12);

    // Hidden: paused at once, and keeping lively changes the window but not the pace.
    b.setShown(false);
    EXPECT_EQ(b.pace(), BuddyPace::paused);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(b.isFollowingPointer());
    b.keepLively(6);
    EXPECT_EQ(b.livelyUntil(), now().addSecs(6));
    EXPECT_EQ(b.pace(), BuddyPace::paused);
    b.setShown(true);
    EXPECT_EQ(b.pace(), BuddyPace::full);

    // Asleep and calm: paused even while shown.
    b.setQuietTime(true);
    fakes.scheduler().runPending();
    wait(7s);
    b.updatePace();
    EXPECT_EQ(b.pace(), BuddyPace::paused);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(BuddyTest, ClockSetBackInsideALivelyWindowLeavesNoWindowStuckOpen)
{
    Buddy& b = make();
    b.setShown(true);
    b.noteInteraction();
    b.showError();
    fakes.scheduler().runPending();
    fakes.clock().advance(-3600);
    // Not an hour of full rate, error and no waving: each window is at most its own length.
    b.updatePace();
    EXPECT_LE(b.livelyUntil(), now().addSecs(6));
    EXPECT_LE(*b.errorUntil(), now().addSecs(6));
    fakes.clock().advance(7);
    b.updateMood();
    EXPECT_EQ(b.mood(), BuddyMood::idle);
    fakes.clock().advance(7);
    b.updatePace();
    EXPECT_EQ(b.pace(), BuddyPace::rest);
    QSignalSpy fired(b.player(), &AnimationPlayer::fired);
    fakes.clock().advance(31);
    b.noteInteraction();
    EXPECT_EQ(fired.size(), 1);
}

// The look is measured from a real item in a shown window, as the tile reports it.
class BuddyLookTest : public BuddyTest {
protected:
    BuddyLookTest()
    {
        window.setGeometry(400, 300, 200, 100);
        tile = new QQuickItem(window.contentItem());
        tile->setPosition(QPointF(20, 10));
        tile->setSize(QSizeF(58, 58));
    }
    // Relative to the tile's centre on the desktop, wherever the window ended up.
    void pointAt(double dx, double dy)
    {
        fakes.screens().pointerAt = tile->mapToGlobal(QPointF(29, 29)) + QPointF(dx, dy);
    }

    QQuickWindow window;
    QQuickItem* tile = nullptr;
};

TEST_F(BuddyLookTest, ThePointerAroundTheTileMovesTheEyes)
{
    Buddy& b = make();
    b.setAnchor(tile);
    // Not on screen yet: nothing.
    pointAt(210, 0);
    b.updateLook();
    EXPECT_EQ(number("lookX"), 0);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    wait(10s);
    b.updateLook();
    EXPECT_FLOAT_EQ(number("lookX"), 0.5f);
    EXPECT_EQ(b.livelyUntil(), now().addSecs(1)) << "a look inside the box keeps Buddy lively for a second";

    // Above: positive screen y, negative "lookY".
    pointAt(0, -160);
    b.updateLook();
    EXPECT_FLOAT_EQ(number("lookX"), 0);
    EXPECT_FLOAT_EQ(number("lookY"), -0.5f);
    EXPECT_DOUBLE_EQ(b.look().y, 0.5);

    // 420 to the right is the edge of the box: lookX 1, and not lively.
    wait(10s);
    pointAt(420, 0);
    b.updateLook();
    EXPECT_FLOAT_EQ(number("lookX"), 1);
    EXPECT_LT(b.livelyUntil(), now());
    // 419 is inside (from the centre: a move of less than 0.01 from 1 is not sent).
    pointAt(0, 0);
    b.updateLook();
    wait(10s);
    pointAt(419, 0);
    b.updateLook();
    EXPECT_FLOAT_EQ(number("lookX"), 419.0f / 420);
    EXPECT_EQ(b.livelyUntil(), now().addSecs(1));

    // Far off every screen: clamped.
    pointAt(-1e9, 1e9);
    b.updateLook();
    EXPECT_FLOAT_EQ(number("lookX"), -1);
    EXPECT_FLOAT_EQ(number("lookY"), 1);

    // A tiny move sends nothing.
    pointAt(-1e9, 1e9);
    const auto before = b.look();
    fakes.screens().pointerAt += QPointF(0, 0);
    b.updateLook();
    EXPECT_EQ(b.look(), before);

    // Hidden window: the last look stays.
    window.hide();
    pointAt(0, 0);
    b.updateLook();
    EXPECT_FLOAT_EQ(number("lookX"), -1);
    // The tile gone: nothing either, and Buddy counts as hidden.
    window.show();
    b.setShown(true);
    b.releaseAnchor(tile);
    EXPECT_FALSE(b.isShown());
    b.updateLook();
    EXPECT_FLOAT_EQ(number("lookX"), -1);
}

// Where the display server reports the pointer's moves, nothing ticks while it stands still: the
// eyes step once for a burst of moves, and the pace drops to rest when the lively window ends.
TEST_F(BuddyLookTest, WithReportsOfMovesTheEyesStepOnlyWhenThePointerMoves)
{
    FakePointerMotion& motion = fakes.pointerMotion();
    buddy = std::make_unique<Buddy>(*agents, Buddy::Services{fakes.clock(), fakes.scheduler(), fakes.screens(), &motion});
    Buddy& b = *buddy;
    b.setAnchor(tile);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(motion.isWatched());

    pointAt(210, 0);
    b.setShown(true);
    EXPECT_TRUE(motion.isWatched());
    EXPECT_TRUE(b.isFollowingPointer());
    // Where the pointer is as the tile comes out, a tick later.
    wait(Buddy::lookInterval);
    EXPECT_GT(number("lookX"), 0.4);
    const int reads = fakes.screens().pointerReads;
    wait(200ms);
    EXPECT_EQ(fakes.screens().pointerReads, reads) << "a pointer at rest is not asked for";

    pointAt(-210, 0);
    for (int i = 0; i < 10; ++i)
        motion.move();
    wait(Buddy::lookInterval - 1ms);
    EXPECT_GT(number("lookX"), 0.4) << "a step a tick after the first move, not before";
    wait(1ms);
    EXPECT_LT(number("lookX"), -0.4);
    wait(100ms);
    EXPECT_EQ(fakes.screens().pointerReads, reads + 1) << "one step for a burst of moves";

    EXPECT_EQ(b.pace(), BuddyPace::full);
    wait(7s);
    EXPECT_EQ(b.pace(), BuddyPace::rest);
    EXPECT_EQ(b.player()->framesPerSecond(), 12);

    // Hidden: not watching, not playing, and moves step nothing.
    b.setShown(false);
    EXPECT_FALSE(motion.isWatched());
    EXPECT_FALSE(b.player()->isPlaying());
    motion.move();
    wait(100ms);
    EXPECT_EQ(fakes.screens().pointerReads, reads + 1) << "a hidden Buddy asks for nothing";
}

// Where nothing reports the pointer's moves, the eyes follow it 30 times a second while the tile
// shows, and not at all once it is hidden.
TEST_F(BuddyLookTest, WithoutReportsOfMovesTheEyesAskThirtyTimesASecondWhileShown)
{
    Buddy& b = make();
    b.setAnchor(tile);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    pointAt(210, 0);
    b.setShown(true);
    EXPECT_EQ(number("lookX"), 0) << "the first step a tick after the tile comes out";
    wait(Buddy::lookInterval);
    EXPECT_GT(number("lookX"), 0.4);
    const int reads = fakes.screens().pointerReads;
    pointAt(-210, 0);
    wait(10 * Buddy::lookInterval);
    EXPECT_LT(number("lookX"), -0.4);
    EXPECT_EQ(fakes.screens().pointerReads, reads + 10);

    b.setShown(false);
    wait(1s);
    EXPECT_EQ(fakes.screens().pointerReads, reads + 10) << "a hidden Buddy asks for nothing";
}

TEST_F(BuddyLookTest, WhereThePointerIsUnknownBuddyDoesNotFollowIt)
{
    fakes.screens().pointerKnownEverywhere = false;
    Buddy& b = make();
    b.setAnchor(tile);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    pointAt(210, 0);
    b.updateLook();
    EXPECT_EQ(number("lookX"), 0);
}

// The application's files swapped for a folder the test fills.
class BuddyWithoutItsFileTest : public BuddyTest {
protected:
    BuddyWithoutItsFileTest()
    {
        saved = AnimationPlayer::resourceFolder();
        AnimationPlayer::setLog(&fakes.log());
    }
    ~BuddyWithoutItsFileTest() override
    {
        AnimationPlayer::setResourceFolder(saved);
        AnimationPlayer::setLog(nullptr);
    }
    QString saved;
};

TEST_F(BuddyWithoutItsFileTest, AMissingEmptyOrMalformedFileLeavesTheMoodWithoutAnimation)
{
    const struct {
        const char* name;
        std::optional<QByteArray> contents;
        bool logged;
    } table[] = {
        {"missing", std::nullopt, false},
        {"empty", QByteArray(), true},
        {"malformed", QByteArray("{\"format\": \"quorvelle-animation\", \"version\": 1, \"artboard\": \"Buddy\""), true},
        {"another artboard",
         QByteArray(R"({"format": "quorvelle-animation", "version": 1, "artboard": "Weather",
                      "stateMachine": "BuddyMachine", "numbers": {}, "triggers": {}})"),
         true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const QString folder = QStringLiteral("animations-") + QString::fromLatin1(row.name);
        AnimationPlayer::setResourceFolder(home.path(folder));
        if (row.contents)
            home.write(folder + QStringLiteral("/buddy.anim"), *row.contents);
        fakes.log().lines.clear();
        EXPECT_EQ(Buddy::hasAnimationFile(), row.contents.has_value());
        Buddy& b = make();
        EXPECT_EQ(b.player(), nullptr);
        EXPECT_EQ(fakes.log().lines.size(), row.logged ? 1 : 0) << fakes.log().lines.join('\n').toStdString();
        if (row.logged) {
            EXPECT_TRUE(fakes.log().lines.constFirst().startsWith("Pellandrine: cannot play the animation \"buddy\""))
                << fakes.log().lines.constFirst().toStdString();
        }
        // Everything else carries on without it.
        b.setShown(true);
        b.noteInteraction();
        b.showError();
        b.updateLook();
        EXPECT_FALSE(b.fire(QStringLiteral("wave")));
        EXPECT_EQ(b.pace(), std::nullopt);
        fakes.scheduler().runPending();
        EXPECT_EQ(b.mood(), BuddyMood::error);
        buddy.reset();
    }
}

} // namespace
