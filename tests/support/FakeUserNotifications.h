#pragma once

#include "platform/UserNotifications.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace testing_support {

// Records what was asked, posted and removed. Delayed requests are kept as pending until removed
// or replaced; nothing is ever delivered.
class FakeUserNotifications final : public quorvelle::UserNotifications {
public:
    void requestAuthorization() override;
    // Kept until answerAuthorization.
    void checkAuthorization(std::function<void(bool)> answer) override;
    void add(const quorvelle::UserNotificationRequest& request) override;
    void removePending(const QString& identifier) override;

    // The delayed request waiting under `identifier`, if any.
    [[nodiscard]] std::optional<quorvelle::UserNotificationRequest> pending(const QString& identifier) const;

    // Answers every check still waiting, in the order they were asked.
    void answerAuthorization(bool allowed);
    // Answers only the check asked first.
    void answerOldestAuthorization(bool allowed);
    [[nodiscard]] int waitingChecks() const { return int(m_checks.size()); }

    int authorizationRequests = 0;
    QList<quorvelle::UserNotificationRequest> posted;
    QStringList removed;

private:
    QList<quorvelle::UserNotificationRequest> m_pending;
    QList<std::function<void(bool)>> m_checks;
};

} // namespace testing_support
