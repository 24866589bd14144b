/*
 * Runs eye and stand-up reminders on a clock that stands at 07:00 on 12 December 2026 until a test
 * moves it, and checks when they alert, when a break counts and what is stored. Settings go into
 * the defaults before make(), which builds the model, hooks up its callbacks and starts it.
 * advanceSeconds() lets waits run out, while setClockBy() shifts the wall clock alone, which is
 * how a late wake is played.
 */
#include "ExtrasFixture.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using extras_tests::ExtrasFixture;
using quorvelle::BreakReminder;

namespace {

// A reminder of one kind, restarted as at launch, in the bar unless a test says otherwise.
struct BreakReminderFixture : ExtrasFixture {
    // The model's callbacks capture this fixture, so it must stay at one address while the model
    // lives.
    std::unique_ptr<BreakReminder> model;
    int dues = 0;
    bool inBar = true;

    void make(BreakReminder::Kind kind)
    {
        // The callbacks are in place before restart() sets the first wait going, so no due moment
        // can pass uncounted.
        model = reminder(kind);
        model->setIsEnabled([this] { return inBar; });
        model->setOnDue([this] { ++dues; });
        model->restart();
    }
};

} // namespace

TEST(BreakReminderTest, AnEyeBreakIsAnnouncedEveryTwentyMinutesAndCountedWhenItEnds)
{
    BreakReminderFixture f;
    f.make(BreakReminder::Kind::eyes);
    EXPECT_EQ(f.model->nextDue(), f.at(7, 20));
    f.advanceSeconds(20 * 60);
    EXPECT_EQ(f.sounds.played, QStringList{QStringLiteral("message")});
    EXPECT_EQ(f.dues, 1);
    EXPECT_EQ(f.model->breakEnds(), f.at(7, 20, 20));
    f.advanceSeconds(20);
    EXPECT_EQ(f.sounds.played, (QStringList{QStringLiteral("message"), QStringLiteral("bell")}));
    EXPECT_FALSE(f.model->breakEnds().has_value());
    EXPECT_EQ(f.model->countToday(), 1);
    EXPECT_EQ(f.defaults.integer("eyeBreakCount"), 1);
    EXPECT_EQ(f.defaults.string("eyeBreakDay"), QStringLiteral("2026-12-12"));
    // The next interval runs from the end of the 20-second break, not from its start: 07:20:20
    // plus 20 minutes is 07:40:20.
    EXPECT_EQ(f.model->nextDue(), f.at(7, 40, 20));
}

TEST(BreakReminderTest, AStandUpStaysPendingAndTheNextFollowsAnIntervalLater)
{
    BreakReminderFixture f;
    f.defaults.setInteger("standUpInterval", 30);
    f.make(BreakReminder::Kind::stand);
    f.advanceSeconds(30 * 60);
    EXPECT_TRUE(f.model->isDue());
    EXPECT_EQ(f.dues, 1);
    f.advanceSeconds(30 * 60);
    EXPECT_EQ(f.dues, 2);
    EXPECT_TRUE(f.model->isDue());
    f.advanceSeconds(5 * 60);
    f.model->takeBreak();
    EXPECT_FALSE(f.model->isDue());
    EXPECT_EQ(f.model->countToday(), 1);
    // Taken at 08:05, the break starts a new 30-minute interval there, and one takeBreak() settles
    // both unanswered alerts.
    EXPECT_EQ(f.model->nextDue(), f.at(8, 35));
    EXPECT_EQ(f.sounds.played.size(), 2);
}

TEST(BreakReminderTest, AHandEditedIntervalOfZeroOrLessOrHugeNeitherLoopsNorOverflows)
{
    struct Case {
        const char* name;
        qint64 stored;
        qint64 minutes;
    };
    // Values below one minute are raised to 1, while huge ones are reported as stored. 10^15
    // minutes is 6 x 10^19 milliseconds, beyond the 9.2 x 10^18 a qint64 holds, so a plain
    // multiplication could not give the due moment.
    const Case cases[] = {
        {"zero", 0, 1},
        {"negative", -45, 1},
        {"the lowest integer", std::numeric_limits<qint64>::min(), 1},
        {"10^15", 1'000'000'000'000'000, 1'000'000'000'000'000},
        {"the highest integer", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakReminderFixture f;
        f.defaults.setInteger("standUpInterval", c.stored);
        f.make(BreakReminder::Kind::stand);
        EXPECT_EQ(f.model->intervalMinutes(), c.minutes);
        EXPECT_GT(f.model->nextDue(), f.clock.now());
        // At most one alert a minute over an hour: no loop at one moment.
        const int startsBefore = f.wakeTimers.starts;
        f.advanceSeconds(3600);
        EXPECT_LE(f.dues, 60);
        EXPECT_LE(f.wakeTimers.starts - startsBefore, 60);
        EXPECT_EQ(f.defaults.integer("standUpInterval"), c.stored) << "the stored value stays";
    }
}

TEST(BreakReminderTest, AssigningAnIntervalKeepsWhatWasGivenAndUsesAtLeastAMinute)
{
    BreakReminderFixture f;
    f.make(BreakReminder::Kind::stand);
    f.model->setIntervalMinutes(0);
    EXPECT_EQ(f.model->intervalMinutes(), 1);
    // The fallback 99 tells a stored 0 from a key that was never written.
    EXPECT_EQ(f.defaults.integer("standUpInterval", 99), 0);
    EXPECT_EQ(f.model->nextDue(), f.at(7, 1));
}

TEST(BreakReminderTest, ADueMomentOutOfTheBarOrTooLatePassesSilently)
{
    struct Case {
        const char* name;
        bool inBar;
        qint64 lateSeconds;
        bool alerts;
    };
    const Case cases[] = {
        {"in the bar, on time", true, 0, true},
        {"not in the bar", false, 0, false},
        {"woke a minute late", true, 60, true},
        {"woke 3 minutes late", true, 180, false},
        {"woke exactly 2 minutes late", true, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakReminderFixture f;
        f.inBar = c.inBar;
        f.make(BreakReminder::Kind::stand);
        // Stops at 07:44:59, a second before the due moment. The clock then jumps while the wait
        // does not, so the last second of waiting ends at 07:45:00 plus the lateness.
        f.advanceSeconds(45 * 60 - 1);
        f.setClockBy(c.lateSeconds);
        f.advanceSeconds(1);
        EXPECT_EQ(f.dues, c.alerts ? 1 : 0);
        EXPECT_EQ(f.model->isDue(), c.alerts);
        EXPECT_EQ(f.sounds.played.size(), c.alerts ? 1 : 0);
        // Alerted or skipped, the next interval starts from the wake itself: three minutes late is
        // 07:48, so the next is due at 08:33.
        EXPECT_EQ(f.model->nextDue(), f.clock.now().addSecs(45 * 60));
    }
}

TEST(BreakReminderTest, BreaksTakenOrEndedEarly)
{
    BreakReminderFixture f;
    f.make(BreakReminder::Kind::eyes);
    // Taken before it is due: no announcement, but its end counts and plays the closing sound.
    f.advanceSeconds(5 * 60);
    f.model->takeBreak();
    EXPECT_EQ(f.dues, 0);
    EXPECT_TRUE(f.model->breakEnds().has_value());
    f.advanceSeconds(20);
    EXPECT_EQ(f.sounds.played, QStringList{QStringLiteral("bell")});
    EXPECT_EQ(f.model->countToday(), 1);
    // Ended early: neither counted nor closed with a sound.
    f.model->takeBreak();
    f.advanceSeconds(10);
    f.model->restart();
    // These 15 seconds reach past the moment the dropped break would have ended, so a wait left
    // running would show up as a second count and bell.
    f.advanceSeconds(15);
    EXPECT_EQ(f.model->countToday(), 1);
    EXPECT_EQ(f.sounds.played.size(), 1);
}

TEST(BreakReminderTest, SwitchingOffCancelsAndOnWaitsAFullInterval)
{
    BreakReminderFixture f;
    f.make(BreakReminder::Kind::stand);
    QSignalSpy on(f.model.get(), &BreakReminder::isOnChanged);
    f.model->setIsOn(false);
    EXPECT_FALSE(f.defaults.boolValue("standUpOn", true));
    f.advanceSeconds(3 * 3600);
    EXPECT_EQ(f.dues, 0);
    f.model->setIsOn(true);
    EXPECT_EQ(on.count(), 2);
    EXPECT_EQ(f.model->nextDue(), f.clock.now().addSecs(45 * 60));
    f.advanceSeconds(45 * 60);
    EXPECT_EQ(f.dues, 1);
}

TEST(BreakReminderTest, TheDayCountStartsAtZeroOnANewDayAndKeysOfTheWrongKindGiveDefaults)
{
    BreakReminderFixture f;
    // A count holds just for the day stored beside it, so yesterday's 4 reads as 0 today. The text
    // "no" is no bool and 30.0 is no integer, so the defaults apply: on, 45 minutes.
    f.defaults.setInteger("standUpCount", 4);
    f.defaults.setString("standUpDay", QStringLiteral("2026-12-11"));
    f.defaults.setString("standUpOn", QStringLiteral("no"));
    f.defaults.setDouble("standUpInterval", 30.0);
    f.make(BreakReminder::Kind::stand);
    EXPECT_TRUE(f.model->isOn());
    EXPECT_EQ(f.model->intervalMinutes(), 45);
    EXPECT_EQ(f.model->countToday(), 0);
    f.model->takeBreak();
    EXPECT_EQ(f.model->countToday(), 1);
    EXPECT_EQ(f.defaults.string("standUpDay"), QStringLiteral("2026-12-12"));

    BreakReminderFixture same;
    same.defaults.setInteger("eyeBreakCount", 4);
    same.defaults.setString("eyeBreakDay", QStringLiteral("2026-12-12"));
    same.defaults.setInteger("eyeBreakInterval", 5);
    same.make(BreakReminder::Kind::eyes);
    EXPECT_EQ(same.model->countToday(), 4);
    EXPECT_EQ(same.model->intervalMinutes(), 20) << "the eye break's interval is fixed";

    // Hand-edited counts of today below zero or of the wrong kind count as none.
    for (const bool asText : {false, true}) {
        BreakReminderFixture edited;
        if (asText)
            edited.defaults.setString("eyeBreakCount", QStringLiteral("7"));
        else
            edited.defaults.setInteger("eyeBreakCount", -3);
        edited.defaults.setString("eyeBreakDay", QStringLiteral("2026-12-12"));
        edited.make(BreakReminder::Kind::eyes);
        EXPECT_EQ(edited.model->countToday(), 0) << asText;
        edited.model->takeBreak();
        // An eye break counts at its end, unlike a stand-up, hence the 20 seconds. The bad value
        // is overwritten with 1, where adding to -3 would have given -2.
        edited.advanceSeconds(20);
        EXPECT_EQ(edited.model->countToday(), 1) << asText;
        EXPECT_EQ(edited.defaults.integer("eyeBreakCount"), 1) << asText;
    }
}

TEST(BreakReminderTest, WithRenderDesignSetTheRemindersRunSilently)
{
    BreakReminderFixture f;
    f.defaults.setString("renderDesign", QStringLiteral("x"));
    f.make(BreakReminder::Kind::eyes);
    // Covers both the alert and the end of the break, the two moments that otherwise make a sound.
    f.advanceSeconds(20 * 60 + 20);
    EXPECT_TRUE(f.sounds.played.isEmpty());
    EXPECT_EQ(f.dues, 1);
    EXPECT_EQ(f.model->countToday(), 1);
}
