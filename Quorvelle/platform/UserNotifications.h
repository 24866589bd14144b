#pragma once

#include <QtCore/QString>

#include <chrono>
#include <functional>

namespace quorvelle {

// One desktop notice.
struct UserNotificationRequest {
    enum class Sound { standard, none };

    // A later request with the same identifier replaces the earlier notice where it still shows,
    // and the earlier one's pending delivery.
    QString identifier;
    QString title;
    QString body;
    // The desktop's default notification sound, or silence (for a caller that plays its own).
    Sound sound = Sound::standard;
    // Delivered after this long (zero: at once). The wait lives in this process and counts the time
    // the machine sleeps; a request still pending when the process ends is gone, so its owner
    // schedules it again at launch.
    std::chrono::milliseconds delay{0};
};

// The desktop's notifications. Never fails visibly: without a notification service a request is
// dropped.
class UserNotifications {
public:
    virtual ~UserNotifications() = default;

    // Asks once, early, for leave to show alerts with sounds; the answer is not used.
    virtual void requestAuthorization() = 0;
    // Whether notices can be shown now. `answer` runs once, later, on the main thread; false when
    // the desktop cannot be asked.
    virtual void checkAuthorization(std::function<void(bool)> answer) = 0;
    virtual void add(const UserNotificationRequest& request) = 0;
    // Drops the delivery still pending under `identifier`; a notice already shown stays.
    virtual void removePending(const QString& identifier) = 0;
};

} // namespace quorvelle
