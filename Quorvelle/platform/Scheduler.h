#pragma once

#include <QtCore/QObject>

#include <chrono>
#include <functional>

namespace quorvelle {

// Delayed steps on the main loop. Tests replace it to step through time without waiting.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Runs `task` on the main thread once `delay` has passed (zero: on the next turn of the loop);
    // dropped when `context` is destroyed first. There is no cancelling: callers that may be
    // superseded check their own generation when the task runs.
    virtual void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> task) = 0;
};

} // namespace quorvelle
