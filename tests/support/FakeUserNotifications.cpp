#include "FakeUserNotifications.h"

namespace testing_support {

void FakeUserNotifications::requestAuthorization()
{
    ++authorizationRequests;
}

void FakeUserNotifications::add(const quorvelle::UserNotificationRequest& request)
{
    posted.append(request);
    // A request replaces whatever waits under its identifier, as the real service does.
    m_pending.removeIf([&](const auto& waiting) { return waiting.identifier == request.identifier; });
    if (request.delay > std::chrono::milliseconds(0))
        m_pending.append(request);
}

void FakeUserNotifications::removePending(const QString& identifier)
{
    removed.append(identifier);
    m_pending.removeIf([&](const auto& waiting) { return waiting.identifier == identifier; });
}

std::optional<quorvelle::UserNotificationRequest> FakeUserNotifications::pending(const QString& identifier) const
{
    for (const auto& waiting : m_pending) {
        if (waiting.identifier == identifier)
            return waiting;
    }
    return std::nullopt;
}

} // namespace testing_support
