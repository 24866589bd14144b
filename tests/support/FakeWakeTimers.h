#pragma once

#include "FakeScheduler.h"

#include "platform/WakeTimer.h"

#include <memory>

namespace testing_support {

// Waits that end when the FakeScheduler's time passes their end; a test "suspends" the machine by
// advancing the scheduler, as the boot clock keeps counting through a suspend.
class FakeWakeTimers final : public quorvelle::WakeTimers {
public:
    // The scheduler must outlive every timer made.
    explicit FakeWakeTimers(FakeScheduler& scheduler)
        : m_scheduler(scheduler)
    {
    }

    [[nodiscard]] std::unique_ptr<quorvelle::WakeTimer> create() override;

    // How many waits were started, over all timers.
    int starts = 0;

private:
    FakeScheduler& m_scheduler;
};

} // namespace testing_support
