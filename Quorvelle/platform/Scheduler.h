#pragma once

#include <QtCore/QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvelle {

// Delayed steps and timers on the main loop. Tests replace it to step through time without waiting.
class Scheduler {
public:
    // A timer its owner holds and starts and stops at will. Destroying it stops it, so its task
    // never runs after the owner is gone.
    class Timer {
    public:
        enum class Mode { once, repeating };

        virtual ~Timer() = default;
        // Starts it from now, dropping a wait already running: the task runs once `interval` has
        // passed and, repeating, again every `interval` until stop().
        virtual void start(std::chrono::milliseconds interval) = 0;
        // The task does not run again before the next start().
        virtual void stop() = 0;
        // False again once a single wait has run its task, before the task runs.
        [[nodiscard]] virtual bool isActive() const = 0;
    };

    virtual ~Scheduler() = default;

    // Runs `task` on the main thread once `delay` has passed (zero: on the next turn of the loop);
    // dropped when `context` is destroyed first. There is no cancelling: callers that may be
    // superseded check their own generation when the task runs, or hold a timer().
    virtual void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> task) = 0;

    // A stopped timer that runs `task` on the main thread. Its waits may end a few per cent of
    // their length early or late, so the system can gather wake-ups: it serves refreshes, polls and
    // checks; an animation step that must not drift goes through after().
    [[nodiscard]] virtual std::unique_ptr<Timer> timer(Timer::Mode mode, std::function<void()> task) = 0;
};

} // namespace quorvelle
