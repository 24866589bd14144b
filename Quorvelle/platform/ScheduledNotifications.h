#pragma once

#include "UserNotifications.h"
#include "WakeTimer.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>

namespace quorvelle {

// Adds delayed delivery to a service that can only show a notice at once: each delayed request
// waits on its own wake timer, by identifier, and is handed on when the wait ends.
class ScheduledNotifications final : public UserNotifications {
public:
    // Both must outlive this.
    ScheduledNotifications(UserNotifications& deliverer, WakeTimers& timers);

    void requestAuthorization() override;
    void checkAuthorization(std::function<void(bool)> answer) override;
    void add(const UserNotificationRequest& request) override;
    void removePending(const QString& identifier) override;

private:
    UserNotifications& m_deliverer;
    WakeTimers& m_timers;
    QHash<QString, std::shared_ptr<WakeTimer>> m_pending;
    std::shared_ptr<WakeTimer> m_spent;
};

} // namespace quorvelle
