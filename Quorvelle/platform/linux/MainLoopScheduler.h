/*
 * Delayed and repeating tasks on Qt's event loop: one-off delays are precise, the timers handed
 * out coarse.
 */
#pragma once

#include "platform/Scheduler.h"

namespace quorvelle {

class MainLoopScheduler final : public Scheduler {
public:
    void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> task) override;
    [[nodiscard]] std::unique_ptr<Timer> timer(Timer::Mode mode, std::function<void()> task) override;
};

} // namespace quorvelle
