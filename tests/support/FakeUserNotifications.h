#pragma once

#include "platform/UserNotifications.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace testing_support {

// Records what was asked, posted and removed. Delayed requests are kept as pending until removed
// or replaced; nothing is ever delivered.
class FakeUserNotifications final : public quorvelle::UserNotifications {
public:
    void requestAuthorization() override;
    void add(const quorvelle::UserNotificationRequest& request) override;
    void removePending(const QString& identifier) override;

    // The delayed request waiting under `identifier`, if any.
    [[nodiscard]] std::optional<quorvelle::UserNotificationRequest> pending(const QString& identifier) const;

    int authorizationRequests = 0;
    QList<quorvelle::UserNotificationRequest> posted;
    QStringList removed;

private:
    QList<quorvelle::UserNotificationRequest> m_pending;
};

} // namespace testing_support
