#include "WebRetry.h"

namespace quorvelle {

WebRetry::WebRetry(std::function<void()> attempt)
    : m_attempt(std::move(attempt))
{
    m_timer.setSingleShot(true);
    // The timer is the connection's context: nothing runs once its owner is gone.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { m_attempt(); });
}

void WebRetry::failed()
{
    ++m_failures;
    m_timer.start(pellandrine::RetryBackoff::delayAfter(m_failures, m_first));
}

void WebRetry::succeeded()
{
    reset();
}

void WebRetry::now()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    m_attempt();
}

void WebRetry::reset()
{
    m_failures = 0;
    m_timer.stop();
}

std::chrono::milliseconds WebRetry::waiting() const
{
    return m_timer.isActive() ? std::chrono::milliseconds(m_timer.interval()) : std::chrono::milliseconds(0);
}

} // namespace quorvelle
