#pragma once

#include "platform/UserNotifications.h"

#include <QtCore/QList>

namespace testing_support {

// Records what was asked and posted.
class FakeUserNotifications final : public quorvelle::UserNotifications {
public:
    void requestAuthorization() override;
    void add(const quorvelle::UserNotificationRequest& request) override;

    int authorizationRequests = 0;
    QList<quorvelle::UserNotificationRequest> posted;
};

} // namespace testing_support
