#pragma once

#include "support/FakeClock.h"
#include "support/FakePaths.h"
#include "support/FakeScheduler.h"
#include "support/FakeSystemLog.h"
#include "support/FakeSystemSound.h"
#include "support/FakeUserDefaults.h"
#include "support/FakeWakeTimers.h"
#include "support/TempHome.h"

#include "extras/AlarmClock.h"
#include "extras/BreakReminder.h"
#include "extras/ExtraModels.h"
#include "extras/QuickTimer.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>

#include <chrono>
#include <memory>

namespace extras_tests {

// The extras' services as fakes, on a clock that the scheduler moves: advancing the scheduler is
// time passing, a suspend included (the waits count it, as the boot clock does). Starts at 07:00 UTC.
struct ExtrasFixture {
    testing_support::FakeClock clock{QDateTime(QDate(2026, 12, 12), QTime(7, 0), QTimeZone::utc())};
    testing_support::FakeScheduler scheduler{&clock};
    testing_support::FakeWakeTimers wakeTimers{scheduler};
    testing_support::FakeUserDefaults defaults;
    testing_support::FakeSystemSound sounds;
    testing_support::TempHome home;
    testing_support::FakePaths paths{home};
    testing_support::FakeSystemLog log;
    QTimeZone zone = QTimeZone::utc();

    [[nodiscard]] std::unique_ptr<quorvelle::AlarmClock> alarm()
    {
        return std::make_unique<quorvelle::AlarmClock>(
            quorvelle::AlarmClock::Services{defaults, clock, wakeTimers, sounds, zone});
    }
    [[nodiscard]] std::unique_ptr<quorvelle::QuickTimer> timer()
    {
        return std::make_unique<quorvelle::QuickTimer>(
            quorvelle::QuickTimer::Services{defaults, clock, wakeTimers, sounds});
    }
    [[nodiscard]] std::unique_ptr<quorvelle::BreakReminder> reminder(quorvelle::BreakReminder::Kind kind)
    {
        return std::make_unique<quorvelle::BreakReminder>(
            kind, quorvelle::BreakReminder::Services{defaults, clock, wakeTimers, sounds, zone});
    }
    [[nodiscard]] std::unique_ptr<quorvelle::ExtraModels> hub()
    {
        return std::make_unique<quorvelle::ExtraModels>(
            quorvelle::ExtraModels::Services{defaults, clock, scheduler, wakeTimers, sounds, paths, log, zone});
    }

    void advanceSeconds(qint64 seconds) { scheduler.advance(std::chrono::seconds(seconds)); }
    // The wall clock jumps (set by hand); no wait notices, as none counts wall time.
    void setClockBy(qint64 seconds) { clock.advance(seconds); }
    [[nodiscard]] QDateTime at(int hour, int minute, int second = 0, int dayOffset = 0) const
    {
        return QDateTime(QDate(2026, 12, 12).addDays(dayOffset), QTime(hour, minute, second), QTimeZone::utc());
    }
};

} // namespace extras_tests
