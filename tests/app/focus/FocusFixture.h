/*
 * Builds the two timer models over one shared set of fake services. A model built later from the
 * same fixture reads what an earlier one stored, which is how a test plays a relaunch. The fixture
 * has to outlive its models, since they go on working against its fakes.
 */
#pragma once

#include "support/FakeClock.h"
#include "support/FakeScheduler.h"
#include "support/FakeSystemSound.h"
#include "support/FakeUserDefaults.h"
#include "support/FakeUserNotifications.h"
#include "support/FakeWakeTimers.h"

#include "focus/PomodoroTimer.h"
#include "focus/WaterTracker.h"

#include <QtCore/QTimeZone>

#include <memory>

namespace focus_tests {

// The timer models' services as fakes, on a clock that the scheduler moves: advancing the scheduler
// is time passing, a suspend included.
struct FocusFixture {
    // The scheduler takes the clock's address and the wake timers take the scheduler, so this
    // order of declaration has to stay.
    testing_support::FakeClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 0), QTimeZone::utc())};
    testing_support::FakeScheduler scheduler{&clock};
    testing_support::FakeWakeTimers wakeTimers{scheduler};
    testing_support::FakeUserDefaults defaults;
    testing_support::FakeUserNotifications notifications;
    testing_support::FakeSystemSound sounds;
    QTimeZone zone = QTimeZone::utc();

    [[nodiscard]] std::unique_ptr<quorvelle::PomodoroTimer> pomodoro()
    {
        return std::make_unique<quorvelle::PomodoroTimer>(
            quorvelle::PomodoroTimer::Services{defaults, clock, wakeTimers, notifications, sounds, zone});
    }
    [[nodiscard]] std::unique_ptr<quorvelle::WaterTracker> water()
    {
        return std::make_unique<quorvelle::WaterTracker>(
            quorvelle::WaterTracker::Services{defaults, clock, notifications, zone});
    }
    // Moving the clock directly instead lets time pass without running a wait that has come due.
    void advanceSeconds(qint64 seconds) { scheduler.advance(std::chrono::seconds(seconds)); }
};

} // namespace focus_tests
