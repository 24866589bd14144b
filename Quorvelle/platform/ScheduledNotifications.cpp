/*
 * Sends a request with a positive delay through a wake timer held in m_pending under its
 * identifier, and any other request straight to the deliverer, so an identifier has at most one
 * wait at a time.
 */
#include "ScheduledNotifications.h"

#include <utility>

namespace quorvelle {

ScheduledNotifications::ScheduledNotifications(UserNotifications& deliverer, WakeTimers& timers)
    : m_deliverer(deliverer)
    , m_timers(timers)
{
}

void ScheduledNotifications::requestAuthorization()
{
    m_deliverer.requestAuthorization();
}

void ScheduledNotifications::checkAuthorization(std::function<void(bool)> answer)
{
    m_deliverer.checkAuthorization(std::move(answer));
}

void ScheduledNotifications::add(const UserNotificationRequest& request)
{
    // Also done for an immediate request: one with delay 0 replaces a wait of an hour under the
    // same identifier, which then never shows.
    removePending(request.identifier);
    if (request.delay <= std::chrono::milliseconds(0)) {
        m_deliverer.add(request);
        return;
    }
    std::shared_ptr<WakeTimer> timer = m_timers.create();
    UserNotificationRequest now = request;
    now.delay = std::chrono::milliseconds(0);
    // The task holds its timer weakly, as a shared pointer would make the timer own itself. A
    // timer whose identifier was removed or given a new timer finds no match and delivers nothing.
    timer->start(request.delay, [this, now, weak = std::weak_ptr<WakeTimer>(timer)] {
        const auto pending = m_pending.find(now.identifier);
        if (pending == m_pending.end() || *pending != weak.lock())
            return;
        // A timer is not destroyed inside its own task: it is kept until the next one ends.
        m_spent = std::move(*pending);
        m_pending.erase(pending);
        m_deliverer.add(now);
    });
    m_pending.insert(request.identifier, std::move(timer));
}

void ScheduledNotifications::removePending(const QString& identifier)
{
    const auto pending = m_pending.find(identifier);
    if (pending == m_pending.end())
        return;
    (*pending)->cancel();
    m_pending.erase(pending);
}

} // namespace quorvelle
