#pragma once

#include "platform/UserNotifications.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>

namespace quorvelle {

// Notices through the desktop's notification service (org.freedesktop.Notifications) on the session
// bus. Every call is asynchronous, so a slow or absent service never holds up the caller; without
// one, requests are dropped. The service's id of each notice is kept by request identifier and
// handed back as replaces-id, so a newer notice of the same identifier takes the older one's place.
class FreedesktopNotifications final : public QObject, public UserNotifications {
    Q_OBJECT
public:
    explicit FreedesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);

    // The protocol has no permission step; this asks the service instead whether it reads markup
    // in bodies, so texts from other tools' logs are shown as written.
    void requestAuthorization() override;
    // Nothing to grant either: notices can be shown while a service owns the name on the bus.
    void checkAuthorization(std::function<void(bool)> answer) override;
    // At once, whatever the request's delay: ScheduledNotifications does the waiting.
    void add(const UserNotificationRequest& request) override;
    void removePending(const QString& identifier) override;

private:
    QDBusConnection m_bus;
    QHash<QString, uint> m_ids;
    // Until the service has said otherwise, bodies are escaped: most services read markup.
    bool m_bodyMarkup = true;
};

} // namespace quorvelle
