#pragma once

#include <QtCore/QString>

namespace quorvelle {

// One desktop notice, delivered at once with the default notification sound.
struct UserNotificationRequest {
    // A later request with the same identifier replaces the earlier notice where it still shows.
    QString identifier;
    QString title;
    QString body;
};

// The desktop's notifications. Never fails visibly: without a notification service a request is
// dropped.
class UserNotifications {
public:
    virtual ~UserNotifications() = default;

    // Asks once, early, for leave to show alerts with sounds; the answer is not used.
    virtual void requestAuthorization() = 0;
    virtual void add(const UserNotificationRequest& request) = 0;
};

} // namespace quorvelle
