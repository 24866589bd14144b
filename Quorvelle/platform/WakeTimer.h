#pragma once

#include <QtCore/QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvelle {

// A one-shot wait on a clock that keeps counting while the machine sleeps: a phase that ends during
// a suspend ends at resume, not a suspend's length late, as the main loop's timers would.
class WakeTimer {
public:
    virtual ~WakeTimer() = default;

    // Runs `task` once on the main thread after `delay` (zero or less: on the next turn of the
    // loop). Replaces a wait that is pending; the replaced task never runs.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> task) = 0;
    // Drops the pending wait, if any: its task never runs.
    virtual void cancel() = 0;
    [[nodiscard]] virtual bool isPending() const = 0;
};

// Makes the waits; each model that waits holds its own.
class WakeTimers {
public:
    virtual ~WakeTimers() = default;
    [[nodiscard]] virtual std::unique_ptr<WakeTimer> create() = 0;
};

} // namespace quorvelle
