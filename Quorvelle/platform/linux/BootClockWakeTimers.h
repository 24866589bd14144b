#pragma once

#include "platform/SystemLog.h"
#include "platform/WakeTimer.h"

namespace quorvelle {

// Waits on timerfd with CLOCK_BOOTTIME, which goes on counting through a suspend, watched by the
// main loop. Where a timerfd cannot be made the wait falls back to the main loop's own timer (late
// by the length of a suspend) and says so in the log once.
class BootClockWakeTimers final : public WakeTimers {
public:
    // The log must outlive this and every timer it makes.
    explicit BootClockWakeTimers(SystemLog& log)
        : m_log(log)
    {
    }

    [[nodiscard]] std::unique_ptr<WakeTimer> create() override;

private:
    SystemLog& m_log;
    bool m_toldFallback = false;
};

} // namespace quorvelle
