#pragma once

#include "platform/UserNotifications.h"

#include <QtCore/QList>

namespace testing_support {

// Records what was asked and posted.
class FakeUserNotifications final : public quorvelle::UserNotifications {
public:
    void requestAuthorization() override { ++authorizationRequests; }
    void add(const quorvelle::UserNotificationRequest& request) override { posted.append(request); }

    int authorizationRequests = 0;
    QList<quorvelle::UserNotificationRequest> posted;
};

} // namespace testing_support
