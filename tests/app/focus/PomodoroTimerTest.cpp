/*
 * Drives a pomodoro timer through whole phases on fake time and checks what it reports, stores and
 * announces. A test toggles the timer to start or pause it, advances the scheduler so that the
 * wait for the phase end can fire, then reads the timer, the stored keys, the posted notices and
 * the played sounds. A finished phase leaves the next one paused, so each further phase needs its
 * own toggle. Every test builds its own fixture, so stored counts and posted notices do not carry
 * over from one test to another.
 */
#include "FocusFixture.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace quorvelle;
using focus_tests::FocusFixture;
using Phase = PomodoroTimer::Phase;

namespace {

TEST(PomodoroTimerTest, FirstLaunchAndStoredValuesOfTheWrongKind)
{
    FocusFixture f;
    {
        // This timer is gone before the keys below are written; the second one is built afterwards
        // and is the one that reads them.
        const auto timer = f.pomodoro();
        EXPECT_EQ(timer->phase(), Phase::focus);
        EXPECT_FALSE(timer->isRunning());
        EXPECT_EQ(timer->remaining(f.clock.now()), 25 * 60);
        EXPECT_EQ(timer->completedToday(), 0);
        EXPECT_TRUE(timer->history().isEmpty());
    }
    // The kind has to match exactly: the text "50" and the double 20.0 are both refused, giving 25
    // and 15, while the integer 7 is taken.
    f.defaults.setString("pomodoroFocus", "50");
    f.defaults.setInteger("pomodoroBreak", 7);
    f.defaults.setDouble("pomodoroLongBreak", 20.0);
    // One bad entry discards the whole history, so the valid 3 for the 11th is dropped along with
    // "two".
    f.defaults.setDictionary("pomodoroHistory", {{"2026-12-11", 3}, {"2026-12-10", "two"}});
    // The count is taken because its day is the fixture clock's day; both keys are needed for
    // that.
    f.defaults.setInteger("pomodoroDone", 2);
    f.defaults.setString("pomodoroDoneDay", "2026-12-12");
    const auto timer = f.pomodoro();
    EXPECT_EQ(timer->focusMinutes(), 25);
    EXPECT_EQ(timer->breakMinutes(), 7);
    EXPECT_EQ(timer->longBreakMinutes(), 15);
    EXPECT_TRUE(timer->history().isEmpty());
    EXPECT_EQ(timer->completedToday(), 2);
    // The bad values stay as the user wrote them.
    EXPECT_EQ(f.defaults.string("pomodoroFocus"), "50");
}

TEST(PomodoroTimerTest, PhaseEndsOnceAtItsEndAndNeverAfterPauseResetOrSkip)
{
    FocusFixture f;
    const auto timer = f.pomodoro();
    QList<Phase> ended;
    timer->setOnPhaseEnded([&](Phase phase) {
        // The callback runs after the timer has moved on, so the ended phase has to come from the
        // argument and not from phase().
        ended.append(phase);
        // Already the next phase, counted.
        EXPECT_EQ(timer->phase(), Phase::shortBreak);
        EXPECT_EQ(timer->completedFocusSessions(), 1);
    });

    timer->toggle();
    f.advanceSeconds(10);
    timer->toggle();
    EXPECT_EQ(timer->remaining(f.clock.now()), 25 * 60 - 10);
    f.advanceSeconds(3600);
    EXPECT_TRUE(ended.isEmpty()) << "a paused phase ends nothing";

    timer->toggle();
    // The pause left 1490 seconds. After 1489 of them nothing may have ended, and the one second
    // that follows must end the phase.
    f.advanceSeconds(25 * 60 - 11);
    EXPECT_TRUE(ended.isEmpty());
    f.advanceSeconds(1);
    ASSERT_EQ(ended, QList<Phase>{Phase::focus});
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->remaining(f.clock.now()), 5 * 60);
    f.advanceSeconds(3 * 3600);
    EXPECT_EQ(ended.size(), 1) << "the next phase waits for the user";

    // The first pass resets a running break, which returns to focus; the second skips a running
    // focus phase. The hour after each is longer than any phase left over, so a wait that was not
    // cancelled would show up as a second end. A skipped focus phase adds nothing to the count,
    // which stays at 1.
    for (const auto stop : {&PomodoroTimer::reset, &PomodoroTimer::skip}) {
        timer->toggle();
        f.advanceSeconds(60);
        (timer.get()->*stop)();
        f.advanceSeconds(3600);
    }
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(f.sounds.played, QStringList{"complete"});
    EXPECT_EQ(timer->completedFocusSessions(), 1);
}

TEST(PomodoroTimerTest, APhaseEndingDuringASuspendEndsAtResumeOnce)
{
    FocusFixture f;
    const auto timer = f.pomodoro();
    int ends = 0;
    timer->setOnPhaseEnded([&](Phase) { ++ends; });
    timer->toggle();
    // The boot clock runs on through eight hours of sleep; the wait ends with it, not eight hours late.
    f.advanceSeconds(8 * 3600);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(timer->phase(), Phase::shortBreak);
    // The break does not start by itself, so the more than seven hours left after the 25 minutes
    // end nothing further and post no second notice.
    ASSERT_EQ(f.notifications.posted.size(), 1);
}

TEST(PomodoroTimerTest, NoticesAndTheLongBreakCycle)
{
    struct Case {
        qint64 sessions;
        QList<Phase> breaks;
    };
    // Each list holds the breaks that follow successive focus phases. With 4, the fourth focus
    // phase earns the long break and the fifth starts the cycle over with a short one. Zero and
    // negative settings act like 1, where every break is long, so the setting must never be used
    // as a plain divisor.
    const Case cases[] = {
        {4, {Phase::shortBreak, Phase::shortBreak, Phase::shortBreak, Phase::longBreak, Phase::shortBreak}},
        {1, {Phase::longBreak, Phase::longBreak}},
        {0, {Phase::longBreak, Phase::longBreak}},
        {-3, {Phase::longBreak}},
    };
    for (const Case& c : cases) {
        FocusFixture f;
        const auto timer = f.pomodoro();
        timer->setSessionsUntilLongBreak(c.sessions);
        for (const Phase expected : c.breaks) {
            timer->toggle();
            // The length is read from the timer because the same loop runs through focus, short
            // breaks and long breaks.
            f.advanceSeconds(qint64(timer->phaseLength()));
            ASSERT_EQ(timer->phase(), expected) << c.sessions;
            const auto& notice = f.notifications.posted.last();
            EXPECT_EQ(notice.identifier, "pomodoro");
            EXPECT_EQ(notice.title, "Focus session finished");
            EXPECT_EQ(notice.body, expected == Phase::longBreak ? "Take a long break." : "Take a break.");
            // The notice is silent; the end of a focus phase plays "complete" through the sound
            // service.
            EXPECT_EQ(notice.sound, UserNotificationRequest::Sound::none);
            EXPECT_EQ(notice.delay, std::chrono::milliseconds(0));
            timer->toggle();
            f.advanceSeconds(qint64(timer->phaseLength()));
            EXPECT_EQ(f.notifications.posted.last().title, "Break is over");
            EXPECT_EQ(f.notifications.posted.last().body, "Ready for the next focus session.");
            EXPECT_EQ(timer->phase(), Phase::focus);
        }
    }
}

TEST(PomodoroTimerTest, DayRolloverCountsForTheDayAPhaseEndsOn)
{
    FocusFixture f;
    f.defaults.setInteger("pomodoroDone", 3);
    f.defaults.setString("pomodoroDoneDay", "2026-12-11");
    f.defaults.setDictionary("pomodoroHistory", {
        {"2026-12-11", 3},
        {"2026-10-14", 9}, // 59 days before the 12th: stays
        {"2026-10-13", 9}, // 60 days before: goes
        {"someday", 1},
    });
    // The clock goes back to the 11th before the timer is built, so the stored count of 3 belongs
    // to the current day.
    f.clock.current = QDateTime(QDate(2026, 12, 11), QTime(23, 50), QTimeZone::utc());
    const auto timer = f.pomodoro();
    EXPECT_EQ(timer->completedToday(), 3);

    timer->toggle();
    f.advanceSeconds(25 * 60); // ends at 00:15 on the 12th
    EXPECT_EQ(timer->completedFocusSessions(), 1);
    EXPECT_EQ(*timer->completedDay(), "2026-12-12");
    // The finished phase is filed under the 12th, and the count starts again at 1 instead of going
    // on to 4. Saving also prunes the history relative to that new day, which removes the entry 60
    // days old and the key that is no date.
    const pellandrine::FocusStats::History expected{{"2026-12-12", 1}, {"2026-12-11", 3}, {"2026-10-14", 9}};
    EXPECT_EQ(timer->history(), expected);
    EXPECT_EQ(f.defaults.dictionary("pomodoroHistory").size(), 3);
    EXPECT_EQ(f.defaults.integer("pomodoroDone"), 1);

    // A skip on a later day restarts the count without a history entry.
    f.advanceSeconds(24 * 3600);
    timer->skip(); // the break, to focus
    timer->skip(); // focus, on the 13th
    // The first skip only leaves the break. The second leaves focus, which moves the stored day on
    // and turns the 1 of the 12th into 0. A count of zero leads to a short break, not a long one.
    EXPECT_EQ(timer->completedFocusSessions(), 0);
    EXPECT_EQ(*timer->completedDay(), "2026-12-13");
    EXPECT_FALSE(timer->history().contains("2026-12-13"));
    EXPECT_EQ(timer->phase(), Phase::shortBreak);
}

TEST(PomodoroTimerTest, LengthChangesRestartAPausedPhaseOnly)
{
    FocusFixture f;
    const auto timer = f.pomodoro();
    timer->toggle();
    f.advanceSeconds(600);
    timer->toggle();
    QSignalSpy remaining(timer.get(), &PomodoroTimer::pausedRemainingChanged);
    // Ten of the 25 minutes have run, leaving 900 seconds. The cycle setting is not a length, so
    // those stay. Changing a length puts the paused phase back to its full 1500 seconds, even when
    // it is the break length that changes during focus.
    timer->setSessionsUntilLongBreak(6);
    EXPECT_EQ(timer->remaining(f.clock.now()), 900);
    timer->setBreakMinutes(10);
    EXPECT_EQ(timer->remaining(f.clock.now()), 25 * 60);
    EXPECT_EQ(f.defaults.integer("pomodoroBreak"), 10);

    timer->toggle();
    f.advanceSeconds(60);
    timer->setFocusMinutes(30);
    EXPECT_EQ(timer->remaining(f.clock.now()), 24 * 60) << "a running phase keeps its end";
    f.advanceSeconds(24 * 60);
    EXPECT_EQ(timer->phase(), Phase::shortBreak);
    // The break length set during the earlier pause applies once the break comes up.
    EXPECT_EQ(timer->remaining(f.clock.now()), 10 * 60);
}

TEST(PomodoroTimerTest, PauseAfterTheEndPassedRestartsTheSamePhaseInFull)
{
    FocusFixture f;
    const auto timer = f.pomodoro();
    timer->toggle();
    // The clock has passed the end but the wait has not been handled yet.
    f.clock.advance(25 * 60 + 5);
    timer->toggle();
    // The pause comes five seconds late, yet the time left is held at 0 and not at -5. Starting
    // again with nothing left gives a full focus phase; otherwise the timer would resume a phase
    // that is already over.
    EXPECT_EQ(timer->pausedRemaining(), 0);
    timer->toggle();
    EXPECT_EQ(timer->phase(), Phase::focus);
    EXPECT_EQ(timer->remaining(f.clock.now()), 25 * 60);
}

TEST(PomodoroTimerTest, HugeAndNegativeLengthsNeitherOverflowNorHang)
{
    // 10^15 minutes are 6 * 10^16 seconds, which fit in 64 bits, but 6 * 10^19 milliseconds, which
    // do not. The two limits already overflow when multiplied by 60. The length therefore has to
    // be bounded before an end date is worked out from it, while the setting itself reads back
    // unchanged.
    for (const qint64 minutes : {qint64(0), qint64(-5), qint64(1'000'000'000'000'000), std::numeric_limits<qint64>::max(),
             std::numeric_limits<qint64>::min()}) {
        FocusFixture f;
        f.defaults.setInteger("pomodoroFocus", minutes);
        const auto timer = f.pomodoro();
        EXPECT_EQ(timer->focusMinutes(), minutes);
        timer->toggle();
        ASSERT_TRUE(timer->isRunning());
        EXPECT_TRUE(timer->endDate()->isValid()) << minutes;
        EXPECT_GE(timer->remaining(f.clock.now()), 0);
        // Zero and negative lengths end on the next turn of the loop, once.
        f.advanceSeconds(1);
        EXPECT_EQ(timer->phase(), minutes > 0 ? Phase::focus : Phase::shortBreak) << minutes;
        EXPECT_EQ(f.defaults.integer("pomodoroFocus"), minutes) << "the stored value stays";
    }
}

TEST(PomodoroTimerTest, AHandEditedCountAtTheTopOfTheRangeStaysThere)
{
    FocusFixture f;
    // One more session on top of this value would overflow a signed integer, so the count has to
    // stop here, both in memory and in the stored key.
    f.defaults.setInteger("pomodoroDone", std::numeric_limits<qint64>::max());
    f.defaults.setString("pomodoroDoneDay", "2026-12-12");
    const auto timer = f.pomodoro();
    ASSERT_EQ(timer->completedToday(), std::numeric_limits<qint64>::max());
    timer->toggle();
    f.advanceSeconds(25 * 60);
    // Only leaving focus is checked, because which break follows depends on how the huge count
    // falls in the cycle.
    EXPECT_NE(timer->phase(), Phase::focus) << "the focus phase ended";
    EXPECT_EQ(timer->completedToday(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(f.defaults.integer("pomodoroDone"), std::numeric_limits<qint64>::max());
}

TEST(PomodoroTimerTest, ResetDuringALongBreakKeepsTheCount)
{
    FocusFixture f;
    const auto timer = f.pomodoro();
    // A cycle of one makes the very first focus phase lead to a long break.
    timer->setSessionsUntilLongBreak(1);
    timer->toggle();
    f.advanceSeconds(25 * 60);
    ASSERT_EQ(timer->phase(), Phase::longBreak);
    timer->toggle();
    // Reset goes back to the start of focus whatever the phase was, and posts nothing: the single
    // notice is from the focus phase that finished.
    timer->reset();
    EXPECT_EQ(timer->phase(), Phase::focus);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->remaining(f.clock.now()), 25 * 60);
    EXPECT_EQ(timer->completedToday(), 1);
    EXPECT_EQ(f.notifications.posted.size(), 1);
}

TEST(PomodoroTimerTest, ARelaunchComesUpPausedAtTheStartOfFocus)
{
    FocusFixture f;
    {
        // The timer is destroyed while a focus phase is 30 seconds in, but the fixture and its
        // stored values live on for the next one.
        const auto timer = f.pomodoro();
        timer->setSessionsUntilLongBreak(1);
        timer->toggle();
        f.advanceSeconds(25 * 60);
        timer->skip();
        timer->toggle();
        f.advanceSeconds(30);
    }
    f.advanceSeconds(3600);
    const auto timer = f.pomodoro();
    // The count and the history come back from the stored keys; the running phase does not. If the
    // destroyed timer's wait were still alive, the hour above would have posted a second notice.
    EXPECT_EQ(timer->phase(), Phase::focus);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->completedToday(), 1);
    EXPECT_EQ(timer->history().value("2026-12-12"), 1);
    EXPECT_EQ(f.notifications.posted.size(), 1) << "the old process's wait died with it";
}

} // namespace
