/*
 * Keeps the desktop from going idle through two independent D-Bus requests, one to logind and one
 * to the screen saver, whose answers may arrive in either order. The screen saver's answer alone
 * decides what the caller hears; a refusal also drops logind's block. A generation number, copied
 * into each request and moved on by release(), tells a late answer that its request is no longer
 * wanted. What is held between calls is the screen saver's cookie and logind's descriptor.
 */
#include "DesktopIdleInhibitor.h"

#include <QtCore/QMetaObject>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>

#include <memory>

namespace quorvelle {

namespace {

const QString desktopIdleInhibitorScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString desktopIdleInhibitorScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

} // namespace

DesktopIdleInhibitor::DesktopIdleInhibitor(const QDBusConnection& session, const QDBusConnection& system,
                                           std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_system(system)
    , m_limit(limit)
{
}

// Replaces whatever is held or still being asked for. The callback must be callable, since it is
// invoked without a test, and it runs from the event loop rather than inside this call.
void DesktopIdleInhibitor::inhibit(const QString& application, const QString& reason, std::function<void(bool)> done)
{
    release();
    // Copied after release() has moved the number on, so this request counts as current and
    // earlier ones do not. If release() took it from 4 to 5, a reply that carries 4 is out of
    // date.
    const quint64 generation = m_generation;
    // Whether the screen saver refused: logind's block, if it comes after that, is not kept.
    auto refused = std::make_shared<bool>(false);
    const int timeout = int(m_limit.count());

    if (m_system.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                           QStringLiteral("/org/freedesktop/login1"),
                                                           QStringLiteral("org.freedesktop.login1.Manager"),
                                                           QStringLiteral("Inhibit"));
        call << QStringLiteral("idle") << application << reason << QStringLiteral("block");
        auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, timeout), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, generation, refused](QDBusPendingCallWatcher* answer) {
                    answer->deleteLater();
                    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *answer;
                    // A block that is not kept closes with the reply.
                    if (reply.isError() || generation != m_generation || *refused)
                        return;
                    m_logind = reply.value();
                });
    }

    if (!m_session.isConnected()) {
        *refused = true;
        // Queued so that the caller hears of the failure after this call has returned, as with an
        // answer from the bus.
        QMetaObject::invokeMethod(this, [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(desktopIdleInhibitorScreenSaver,
                                                       desktopIdleInhibitorScreenSaverPath,
                                                       desktopIdleInhibitorScreenSaver, QStringLiteral("Inhibit"));
    call << application << reason;
    auto* watcher = new QDBusPendingCallWatcher(m_session.asyncCall(call, timeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation, refused, done = std::move(done)](QDBusPendingCallWatcher* answer) {
                answer->deleteLater();
                const QDBusPendingReply<quint32> reply = *answer;
                if (reply.isError()) {
                    *refused = true;
                    // Covers a logind answer that came before the refusal, while the shared flag
                    // covers one that comes after. The generation check keeps an old refusal from
                    // closing the block of a newer request.
                    if (generation == m_generation)
                        m_logind = QDBusUnixFileDescriptor();
                    done(false);
                    return;
                }
                // The late cookie is given back directly and not stored, because m_cookie may
                // already belong to a newer request. Without this the screen saver would stay
                // inhibited with nobody holding the cookie.
                if (generation != m_generation) {
                    // Released while it was being asked for.
                    unInhibit(reply.value());
                    done(false);
                    return;
                }
                m_cookie = reply.value();
                done(true);
            });
}

void DesktopIdleInhibitor::release()
{
    // Moved on even when nothing is held, since a request may still be under way and its answer
    // has to be recognised as late.
    ++m_generation;
    if (m_cookie)
        unInhibit(*m_cookie);
    m_cookie.reset();
    // Closing our copy of the descriptor ends logind's block.
    m_logind = QDBusUnixFileDescriptor();
}

void DesktopIdleInhibitor::unInhibit(quint32 cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(desktopIdleInhibitorScreenSaver,
                                                       desktopIdleInhibitorScreenSaverPath,
                                                       desktopIdleInhibitorScreenSaver, QStringLiteral("UnInhibit"));
    call << cookie;
    // Nothing is waited for: a screen saver that went away has nothing left to let go.
    m_session.send(call);
}

} // namespace quorvelle
