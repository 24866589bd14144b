/*
 * Counts failures in a row and arms a one-shot timer whose end, or an early now(), runs the same
 * stored attempt.
 */
#include "WebRetry.h"

namespace quorvelle {

WebRetry::WebRetry(Scheduler& scheduler, std::function<void()> attempt)
    : m_attempt(std::move(attempt))
    , m_timer(scheduler.timer(Scheduler::Timer::Mode::once, [this] { m_attempt(); }))
{
}

void WebRetry::failed()
{
    ++m_failures;
    m_timer->start(pellandrine::RetryBackoff::delayAfter(m_failures));
}

void WebRetry::succeeded()
{
    reset();
}

void WebRetry::now()
{
    if (!m_timer->isActive())
        return;
    // Stopped before the attempt, so that a failed() reported from inside it starts a wait that
    // stays running.
    m_timer->stop();
    m_attempt();
}

void WebRetry::reset()
{
    m_failures = 0;
    m_timer->stop();
}

std::chrono::milliseconds WebRetry::waiting() const
{
    // The wait runs only from failed(), the one place the failures grow.
    return m_timer->isActive() ? pellandrine::RetryBackoff::delayAfter(m_failures) : std::chrono::milliseconds(0);
}

} // namespace quorvelle
