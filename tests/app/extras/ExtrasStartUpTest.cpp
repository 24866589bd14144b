/*
 * Launches the application delegate on a fake platform and checks that the extras hub is wired to
 * the dock and to the active profile. The fixture sets an alarm for the next minute, then
 * launches; a test adds widgets to the active profile, moves the fake scheduler on and reads the
 * dock's peekUntil(). The alarm's peek comes through with the peek setting off, while the
 * stand-up's gives way to it.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "dock/DockPanelController.h"
#include "shell/WidgetContext.h"
#include "extras/ExtraModels.h"
#include "shell/AppDelegate.h"
#include "dock/AppModel.h"
#include "dock/AppSettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTime>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The real start-up on fakes: the hub made with the widget models, its peek reaching the bar and
// its isInBar reading the active profile. The alarm is set one minute ahead in local time.
struct ExtrasStartUpFixture {
    testing_support::TempHome home;
    testing_support::FakePlatform fakes{home};
    // Last in the fixture, so it is destroyed before the fakes and the home it runs on.
    std::unique_ptr<quorvelle::AppDelegate> delegate;

    ExtrasStartUpFixture()
    {
        fakes.screens().areas = {{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1040)}};
        // Only the hour and minute are stored, so a start at 07:00:20 sets 07:01, 40 s ahead.
        // addSecs wraps past midnight.
        const QTime inAMinute = fakes.clock().now().toLocalTime().time().addSecs(60);
        fakes.defaults().setBool("welcomeDone", true);
        fakes.defaults().setBool("alarmOn", true);
        fakes.defaults().setInteger("alarmHour", inAMinute.hour());
        fakes.defaults().setInteger("alarmMinute", inAMinute.minute());
        delegate = std::make_unique<quorvelle::AppDelegate>(fakes.platform);
        delegate->applicationDidFinishLaunching();
        QCoreApplication::processEvents();
    }
    void addToActiveProfile(const QString& widget)
    {
        const std::optional<pellandrine::Profile> active = delegate->model().activeProfile();
        // On failure ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(active.has_value());
        delegate->model().addWidget(widget, active->id);
    }
    // Until the next whole minute plus `seconds`, so the alarm's minute has come.
    void advanceToTheAlarm()
    {
        // From 07:00:20 this is 40 s, from 07:00:00 a full 60 s, ending in the minute the alarm is
        // set for. That holds as long as no time has been advanced since the fixture was made.
        const QTime now = fakes.clock().now().toLocalTime().time();
        fakes.scheduler().advance(std::chrono::seconds(60 - now.second()));
    }
    [[nodiscard]] quorvelle::ExtraModels& extras() { return *delegate->context()->extras(); }
};

} // namespace

TEST(ExtrasStartUpTest, TheAlarmInTheActiveProfileRingsAndShowsTheBarForAMinuteEvenWithPeeksOff)
{
    ExtrasStartUpFixture f;
    ASSERT_NE(f.delegate->context()->extras(), nullptr);
    EXPECT_TRUE(f.extras().alarm()->isArmed()) << "started at launch";
    f.delegate->settings().setBarPeeksForContext(false);
    f.addToActiveProfile(QStringLiteral("alarm"));
    f.advanceToTheAlarm();
    EXPECT_TRUE(f.extras().alarm()->isRinging());
    ASSERT_TRUE(f.delegate->dock()->peekUntil().has_value());
    EXPECT_EQ(*f.delegate->dock()->peekUntil(), f.fakes.clock().now().addSecs(60));
    EXPECT_TRUE(f.delegate->dock()->isRevealed());
    EXPECT_EQ(f.fakes.sounds().looped, QStringList{QStringLiteral("complete")});
}

TEST(ExtrasStartUpTest, WithoutTheWidgetTheAlarmStaysQuietAndAStandUpHonoursThePeekSetting)
{
    ExtrasStartUpFixture f;
    f.advanceToTheAlarm();
    EXPECT_FALSE(f.extras().alarm()->isRinging());
    EXPECT_FALSE(f.delegate->dock()->peekUntil().has_value());

    f.addToActiveProfile(QStringLiteral("standUp"));
    f.delegate->settings().setBarPeeksForContext(false);
    f.extras().standUp()->setIntervalMinutes(1);
    f.fakes.scheduler().advance(std::chrono::seconds(60));
    EXPECT_TRUE(f.extras().standUp()->isDue());
    // The reminder is due, but its peek is not forced, so the setting holds it back. The next one,
    // a minute later with the setting on, gets its 10 s.
    EXPECT_FALSE(f.delegate->dock()->peekUntil().has_value());

    f.delegate->settings().setBarPeeksForContext(true);
    f.fakes.scheduler().advance(std::chrono::seconds(60));
    ASSERT_TRUE(f.delegate->dock()->peekUntil().has_value());
    EXPECT_EQ(*f.delegate->dock()->peekUntil(), f.fakes.clock().now().addSecs(10));
}
