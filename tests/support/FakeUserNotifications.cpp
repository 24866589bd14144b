#include "FakeUserNotifications.h"

#include <utility>

namespace testing_support {

void FakeUserNotifications::requestAuthorization()
{
    ++authorizationRequests;
}

void FakeUserNotifications::checkAuthorization(std::function<void(bool)> answer)
{
    m_checks.append(std::move(answer));
}

void FakeUserNotifications::answerAuthorization(bool allowed)
{
    const QList<std::function<void(bool)>> checks = std::exchange(m_checks, {});
    for (const auto& answer : checks)
        answer(allowed);
}

void FakeUserNotifications::answerOldestAuthorization(bool allowed)
{
    if (!m_checks.isEmpty())
        m_checks.takeFirst()(allowed);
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
