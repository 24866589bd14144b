#pragma once

#include "platform/Scheduler.h"

#include <PellandrineCore/web/RetryBackoff.h>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvelle {

// The one schedule by which every client of a web service tries again after a failure: the
// attempt is made again by itself after the backoff's wait, which doubles with each failure in a
// row and starts again from the shortest once the service answers. Opening the client's panel or
// tile tries again at once (now()), as its user expects a service that came back to be used.
class WebRetry {
public:
    // `attempt` runs on the main loop when a wait on `scheduler` is over, or at now(); it reports
    // back through failed() or succeeded().
    WebRetry(Scheduler& scheduler, std::function<void()> attempt);

    // The attempt failed: the next comes after the wait for the failures so far.
    void failed();
    // The service answered: no attempt is pending, and the waits start again from the shortest.
    void succeeded();
    // After a failure, tries again at once instead of at the end of the wait; nothing otherwise.
    void now();
    // Forgets the failures without an attempt (what was asked for changed: a new place).
    void reset();

    [[nodiscard]] bool isFailing() const { return m_failures > 0; }
    [[nodiscard]] int failures() const { return m_failures; }
    // The wait now running; zero when none is.
    [[nodiscard]] std::chrono::milliseconds waiting() const;

private:
    std::function<void()> m_attempt;
    const std::unique_ptr<Scheduler::Timer> m_timer;
    int m_failures = 0;
};

} // namespace quorvelle
