#include "ExtrasFixture.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using extras_tests::ExtrasFixture;
using quorvelle::AlarmClock;

namespace {

// An alarm at 07:30 UTC, switched on, in the bar, with its rings counted; the clock at 07:00.
struct AlarmClockFixture : ExtrasFixture {
    std::unique_ptr<AlarmClock> model;
    int rings = 0;
    bool inBar = true;

    void make()
    {
        model = alarm();
        model->setOnRing([this] { ++rings; });
        model->setIsEnabled([this] { return inBar; });
    }
    void makeOn()
    {
        defaults.setBool("alarmOn", true);
        make();
        model->reschedule();
    }
    [[nodiscard]] bool soundPlaying() const { return !sounds.playingLoops.isEmpty(); }
};

} // namespace

TEST(AlarmClockTest, StoredSettingsOfTheWrongKindOrOutOfRangeGiveTheDefaultsAndStayStored)
{
    struct Case {
        const char* name;
        const char* key;
        QVariant stored;
        int hour;
        int minute;
        int snooze;
    };
    const Case cases[] = {
        {"valid hour", "alarmHour", QVariant::fromValue(qint64(6)), 6, 30, 10},
        {"hour 24", "alarmHour", QVariant::fromValue(qint64(24)), 7, 30, 10},
        {"negative hour", "alarmHour", QVariant::fromValue(qint64(-1)), 7, 30, 10},
        {"hour as text", "alarmHour", QVariant(QStringLiteral("6")), 7, 30, 10},
        {"hour as double", "alarmHour", QVariant(6.0), 7, 30, 10},
        {"minute 60", "alarmMinute", QVariant::fromValue(qint64(60)), 7, 30, 10},
        {"minute 59", "alarmMinute", QVariant::fromValue(qint64(59)), 7, 59, 10},
        {"snooze 0", "alarmSnooze", QVariant::fromValue(qint64(0)), 7, 30, 10},
        {"snooze negative", "alarmSnooze", QVariant::fromValue(qint64(-5)), 7, 30, 10},
        {"snooze 10^15", "alarmSnooze", QVariant::fromValue(qint64(1'000'000'000'000'000)), 7, 30, 10},
        {"snooze 1", "alarmSnooze", QVariant::fromValue(qint64(1)), 7, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlarmClockFixture f;
        f.defaults.setBool("alarmOn", true);
        if (c.stored.typeId() == QMetaType::QString)
            f.defaults.setString(c.key, c.stored.toString());
        else if (c.stored.typeId() == QMetaType::Double)
            f.defaults.setDouble(c.key, c.stored.toDouble());
        else
            f.defaults.setInteger(c.key, c.stored.toLongLong());
        f.make();
        EXPECT_EQ(f.model->hour(), c.hour);
        EXPECT_EQ(f.model->minute(), c.minute);
        EXPECT_EQ(f.model->snoozeMinutes(), c.snooze);
        EXPECT_EQ(f.defaults.value(c.key), c.stored);
        // Whatever was stored, the alarm finds a time to ring at.
        EXPECT_TRUE(f.model->nextFire(f.clock.now()).has_value());
    }
    AlarmClockFixture f;
    f.defaults.setString("alarmOn", QStringLiteral("yes"));
    f.make();
    EXPECT_FALSE(f.model->isOn());
}

TEST(AlarmClockTest, RingsAtTheTimeThenSilencesItselfAfterAMinuteAndArmsTomorrow)
{
    AlarmClockFixture f;
    f.advanceSeconds(29 * 60 + 50); // 07:29:50
    f.makeOn();
    QSignalSpy ringing(f.model.get(), &AlarmClock::isRingingChanged);
    f.advanceSeconds(9);
    EXPECT_EQ(f.rings, 0);
    f.advanceSeconds(1);
    EXPECT_EQ(f.rings, 1);
    EXPECT_TRUE(f.model->isRinging());
    EXPECT_EQ(f.sounds.looped, QStringList{QStringLiteral("complete")});
    EXPECT_TRUE(f.soundPlaying());
    EXPECT_FALSE(f.model->isArmed()) << "nothing waits for another ring while one rings";

    f.advanceSeconds(59);
    EXPECT_TRUE(f.model->isRinging());
    f.advanceSeconds(1);
    EXPECT_FALSE(f.model->isRinging());
    EXPECT_FALSE(f.soundPlaying());
    EXPECT_EQ(ringing.count(), 2);
    EXPECT_TRUE(f.model->isArmed());
    EXPECT_EQ(f.model->nextFireDate(f.clock.now()), f.at(7, 30, 0, 1));
    // Nothing more until tomorrow's time.
    f.advanceSeconds(24 * 3600 - 61);
    EXPECT_EQ(f.rings, 1);
    f.advanceSeconds(1);
    EXPECT_EQ(f.rings, 2);
}

TEST(AlarmClockTest, AfterTheTimeTheNextRingIsTomorrow)
{
    AlarmClockFixture f;
    f.advanceSeconds(30 * 60 + 20); // 07:30:20
    f.makeOn();
    EXPECT_EQ(f.model->nextFireDate(f.clock.now()), f.at(7, 30, 0, 1));
    f.advanceSeconds(3600);
    EXPECT_EQ(f.rings, 0);
}

TEST(AlarmClockTest, WithoutTheWidgetTheTimePassesSilentlyAndTheNextDayStillRings)
{
    AlarmClockFixture f;
    f.inBar = false;
    f.makeOn();
    f.advanceSeconds(30 * 60);
    EXPECT_EQ(f.rings, 0);
    EXPECT_FALSE(f.model->isRinging());
    EXPECT_TRUE(f.sounds.looped.isEmpty());
    EXPECT_EQ(f.model->nextFireDate(f.clock.now()), f.at(7, 30, 0, 1));
    // The profile changes later; the alarm need not be told.
    f.inBar = true;
    f.advanceSeconds(24 * 3600);
    EXPECT_EQ(f.rings, 1);
}

TEST(AlarmClockTest, AWakeAfterASuspendRingsUpToFiveMinutesLateAndSkipsLater)
{
    struct Case {
        qint64 lateSeconds;
        bool rings;
    };
    for (const Case c : {Case{240, true}, Case{299, true}, Case{300, false}, Case{360, false}}) {
        SCOPED_TRACE(c.lateSeconds);
        AlarmClockFixture f;
        f.makeOn();
        // Asleep a second before the time; the wait ends at resume, `lateSeconds` after the time.
        f.advanceSeconds(30 * 60 - 1);
        f.setClockBy(c.lateSeconds);
        f.advanceSeconds(1);
        EXPECT_EQ(f.rings, c.rings ? 1 : 0);
        EXPECT_EQ(f.model->isRinging(), c.rings);
        if (!c.rings) {
            EXPECT_TRUE(f.model->isArmed());
            EXPECT_EQ(f.model->nextFireDate(f.clock.now()), f.at(7, 30, 0, 1));
        }
    }
}

TEST(AlarmClockTest, AClockSetBackWaitsForTheWallTimeAndASkipForwardRingsEachTimeOnce)
{
    AlarmClockFixture f;
    f.makeOn();
    // Set back an hour at 07:10: 20 minutes of waiting are over at 06:30 on the wall.
    f.advanceSeconds(10 * 60);
    f.setClockBy(-3600);
    f.advanceSeconds(20 * 60);
    EXPECT_EQ(f.rings, 0) << "rang an hour early";
    f.advanceSeconds(3600);
    EXPECT_EQ(f.rings, 1);
    f.model->stop();

    // Forward a day while armed for tomorrow: the wall clock now reads tomorrow's time, which rings
    // at the next look at the clock, once; the day after rings at its time again.
    f.setClockBy(24 * 3600);
    f.advanceSeconds(AlarmClock::kWallClockLookSeconds);
    EXPECT_EQ(f.rings, 2) << "tomorrow's time went by on the wall without a ring";
    f.model->stop();
    f.advanceSeconds(24 * 3600 - AlarmClock::kWallClockLookSeconds - 1);
    EXPECT_EQ(f.rings, 2);
    EXPECT_TRUE(f.model->isArmed());
    f.advanceSeconds(1);
    EXPECT_EQ(f.rings, 3);
    EXPECT_EQ(f.sounds.looped.size(), 3);
    EXPECT_EQ(f.clock.now().time(), QTime(7, 30));
}

TEST(AlarmClockTest, AClockSetAfterArmingRingsAtTheTimeTheWallClockThenReads)
{
    // The alarm is armed at 07:00 for 07:30 unless a case moves the clock first; at 07:05 of the
    // waiting the clock is set to `setTo` (a time of the first day).
    struct Case {
        const char* name;
        qint64 armedAhead; // seconds the clock was ahead when the alarm was armed
        QTime setTo;
        qint64 secondsToRing; // of waiting after the set, from which on it has rung once
    };
    const Case cases[] = {
        // Forward to ten seconds before the time: it rings at the time, not 25 minutes late
        // (which would have skipped it as a missed ring).
        {"forward to just before", 0, QTime(7, 29, 50), 10},
        // A clock eight hours fast at login (15:00, armed for tomorrow) corrected to 06:57: it
        // rings at 07:30 today, not tomorrow.
        {"back from a fast clock", 8 * 3600, QTime(6, 57), 33 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlarmClockFixture f;
        f.setClockBy(c.armedAhead);
        f.makeOn();
        f.advanceSeconds(5 * 60);
        f.setClockBy(f.clock.now().secsTo(f.at(c.setTo.hour(), c.setTo.minute(), c.setTo.second())));
        f.advanceSeconds(c.secondsToRing - 1);
        EXPECT_EQ(f.rings, 0) << "rang before the time";
        f.advanceSeconds(AlarmClock::kWallClockLookSeconds + 1);
        EXPECT_EQ(f.rings, 1);
        EXPECT_TRUE(f.model->isRinging());
    }
}

TEST(AlarmClockTest, SnoozeRingsAfterItsMinutesAndChangesOfTheDailyTimeDropIt)
{
    AlarmClockFixture f;
    f.makeOn();
    f.advanceSeconds(30 * 60 + 5); // ringing since 07:30:00, now 07:30:05
    ASSERT_TRUE(f.model->isRinging());
    f.model->snooze();
    EXPECT_FALSE(f.model->isRinging());
    EXPECT_FALSE(f.soundPlaying());
    EXPECT_EQ(f.model->snoozedUntil(), f.at(7, 40, 5));
    // A new snooze length applies to the next snooze only.
    f.model->setSnoozeMinutes(3);
    EXPECT_EQ(f.model->nextFireDate(f.clock.now()), f.at(7, 40, 5));
    f.advanceSeconds(10 * 60);
    EXPECT_EQ(f.rings, 2);
    EXPECT_EQ(f.model->snoozedUntil(), std::nullopt);

    f.model->snooze();
    EXPECT_EQ(f.model->snoozedUntil(), f.at(7, 43, 5));
    f.model->setHour(8);
    EXPECT_EQ(f.model->snoozedUntil(), std::nullopt);
    EXPECT_EQ(f.model->nextFireDate(f.clock.now()), f.at(8, 30));
    f.advanceSeconds(5 * 60);
    EXPECT_EQ(f.rings, 2);
}

TEST(AlarmClockTest, OutOfRangeAssignmentsAreRefused)
{
    AlarmClockFixture f;
    f.makeOn();
    QSignalSpy snooze(f.model.get(), &AlarmClock::snoozeMinutesChanged);
    f.model->setHour(24);
    f.model->setMinute(-1);
    f.model->setSnoozeMinutes(0);
    EXPECT_EQ(f.model->hour(), 7);
    EXPECT_EQ(f.model->minute(), 30);
    EXPECT_EQ(f.model->snoozeMinutes(), 10);
    EXPECT_EQ(snooze.count(), 0);
    EXPECT_FALSE(f.defaults.contains("alarmHour"));
    EXPECT_FALSE(f.defaults.contains("alarmSnooze"));
}

TEST(AlarmClockTest, SwitchingOffCancelsTheWaitButNotARing)
{
    AlarmClockFixture f;
    f.makeOn();
    f.model->setIsOn(false);
    EXPECT_FALSE(f.model->isArmed());
    f.advanceSeconds(3600);
    EXPECT_EQ(f.rings, 0);

    f.model->setIsOn(true); // tomorrow 07:30
    f.advanceSeconds(23 * 3600 + 30 * 60);
    ASSERT_TRUE(f.model->isRinging());
    f.model->setIsOn(false);
    EXPECT_TRUE(f.model->isRinging());
    EXPECT_TRUE(f.soundPlaying());
    f.advanceSeconds(60);
    EXPECT_FALSE(f.model->isRinging());
    EXPECT_FALSE(f.soundPlaying());
    EXPECT_FALSE(f.model->isArmed());
}

TEST(AlarmClockTest, WithRenderDesignSetARingIsSilentAndLastsUntilStopped)
{
    AlarmClockFixture f;
    f.defaults.setString("renderDesign", QStringLiteral("tile"));
    f.makeOn();
    f.advanceSeconds(30 * 60);
    EXPECT_EQ(f.rings, 1);
    EXPECT_TRUE(f.sounds.looped.isEmpty());
    f.advanceSeconds(10 * 60);
    EXPECT_TRUE(f.model->isRinging());
    f.model->stop();
    EXPECT_FALSE(f.model->isRinging());
    EXPECT_EQ(f.model->nextFireDate(f.clock.now()), f.at(7, 30, 0, 1));
}

TEST(AlarmClockTest, WritingTheTimeWritesOnlyWhatChanged)
{
    AlarmClockFixture f;
    f.make();
    QSignalSpy time(f.model.get(), &AlarmClock::timeChanged);
    f.model->setTime(f.at(7, 45));
    EXPECT_FALSE(f.defaults.contains("alarmHour"));
    EXPECT_EQ(f.defaults.integer("alarmMinute"), 45);
    EXPECT_EQ(f.model->time(), f.at(7, 45));
    EXPECT_EQ(time.count(), 1);
}

namespace {

TEST(AlarmClockTest, ASnoozeOutlivesARestartAndOneThatCameDueMeanwhileRingsAtTheStart)
{
    struct Case {
        const char* name;
        // Seconds the application was not running, from the snooze at 07:30:05 (due 07:40:05).
        qint64 away;
        bool kept;
        bool ringsAtStart;
    };
    const Case cases[] = {
        { "back before it is due", 2 * 60, true, false },
        { "back after it came due", 25 * 60, true, true },
        // The next day's daily time has passed since: that ring took the snooze's place.
        { "back the next day", 25 * 3600, false, false },
    };
    for (const Case& c : cases) {
        AlarmClockFixture f;
        f.makeOn();
        f.advanceSeconds(30 * 60 + 5);
        ASSERT_TRUE(f.model->isRinging()) << c.name;
        f.model->snooze();
        const QDateTime due = f.at(7, 40, 5);
        f.model.reset();

        f.setClockBy(c.away);
        f.makeOn();
        EXPECT_EQ(f.model->isRinging(), false) << c.name;
        f.advanceSeconds(0);
        EXPECT_EQ(f.model->isRinging(), c.ringsAtStart) << c.name;
        EXPECT_EQ(f.model->snoozedUntil().has_value(), c.kept && !c.ringsAtStart) << c.name;
        if (c.kept && !c.ringsAtStart) {
            EXPECT_EQ(f.model->snoozedUntil(), due) << c.name;
            f.advanceSeconds(f.clock.now().secsTo(due));
            EXPECT_TRUE(f.model->isRinging()) << c.name;
        }
        // Rung or dropped, it is gone from the defaults too.
        if (f.model->isRinging() || !c.kept) {
            EXPECT_FALSE(f.defaults.contains("alarmSnoozedUntil")) << c.name;
        }
    }

    // Switched off before the quit: no snooze comes back.
    AlarmClockFixture f;
    f.makeOn();
    f.advanceSeconds(30 * 60 + 5);
    f.model->snooze();
    f.model->setIsOn(false);
    f.model.reset();
    f.defaults.setBool("alarmOn", true);
    f.make();
    EXPECT_EQ(f.model->snoozedUntil(), std::nullopt);
}

} // namespace
