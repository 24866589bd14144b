/*
 * Shows notices through the desktop's notification service on D-Bus, without blocking on an
 * answer. Asking for authorization here means asking what the service can do, and the answer
 * decides whether add() escapes the body text. Checking it means asking the bus whether the
 * service is there. The id the service gives a notice is remembered under the request's
 * identifier, so a later request with that identifier replaces the notice.
 */
#include "FreedesktopNotifications.h"

#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtGui/QGuiApplication>

#include <utility>

namespace quorvelle {

namespace {

const QString kFreedesktopNotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString kFreedesktopNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
// A bus that does not answer the question within this long counts as no service.
constexpr int kFreedesktopNotificationsCheckTimeoutMs = 2000;

// The service's name is also the name of its interface, so the constant is passed twice.
QDBusMessage freedesktopNotificationsCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kFreedesktopNotificationsService, kFreedesktopNotificationsPath, kFreedesktopNotificationsService, method);
}

} // namespace

FreedesktopNotifications::FreedesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
}

// Should come before the first add(), since m_bodyMarkup changes only when the answer arrives. A
// failed call leaves it as it was.
void FreedesktopNotifications::requestAuthorization()
{
    if (!m_bus.isConnected())
        return;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(freedesktopNotificationsCall(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QStringList> reply = *finished;
        if (reply.isValid())
            m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
    });
}

void FreedesktopNotifications::checkAuthorization(std::function<void(bool)> answer)
{
    if (!m_bus.isConnected()) {
        // Queued so that the answer does not come inside the caller's own call, just as when the
        // bus is asked.
        QMetaObject::invokeMethod(this, [answer = std::move(answer)] { answer(false); }, Qt::QueuedConnection);
        return;
    }
    // Goes to the bus itself and not to the notification service, so a service that is slow or
    // hung does not hold up the answer.
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    message << kFreedesktopNotificationsService;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kFreedesktopNotificationsCheckTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<bool> reply = *finished;
                // An error, a timeout among them, makes the reply invalid and counts as no.
                answer(reply.isValid() && reply.value());
            });
}

void FreedesktopNotifications::add(const UserNotificationRequest& request)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage message = freedesktopNotificationsCall(QStringLiteral("Notify"));
    QVariantMap hints{{QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName()}};
    if (request.sound == UserNotificationRequest::Sound::none)
        hints.insert(QStringLiteral("suppress-sound"), true);
    else
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    // An identifier not seen before yields id 0, which asks for a new notice. If the service then
    // answers 7, the next request with that identifier sends 7 and takes the old notice's place.
    // The body is escaped when the service reads markup, or a less-than sign in it could be taken
    // for a tag; the final -1 leaves the display time to the service.
    message << QCoreApplication::applicationName() << m_ids.value(request.identifier) << QString() << request.title
            << (m_bodyMarkup ? request.body.toHtmlEscaped() : request.body) << QStringList() << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier = request.identifier](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // No service, or one that refused: the notice is simply not shown.
                const QDBusPendingReply<uint> reply = *finished;
                // Zero is not stored, as it stands for "no notice to replace" in the next call; a
                // failed call keeps the id known before.
                if (reply.isValid() && reply.value() != 0)
                    m_ids.insert(identifier, reply.value());
            });
}

void FreedesktopNotifications::removePending(const QString&)
{
    // Every notice here goes out at once: nothing waits.
}

} // namespace quorvelle
