#include "DBusStatusTrays.h"

#include "X11SelectionOwner.h"

#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusVariant>

namespace quorvelle {

namespace {

const QString kStatusWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kStatusWatcherPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

DBusStatusTrays::DBusStatusTrays(QDBusConnection bus)
    : m_bus(std::move(bus))
    , m_embedding(std::make_unique<X11SelectionOwner>(QByteArrayLiteral("_NET_SYSTEM_TRAY_S0")))
{
    connect(m_embedding.get(), &X11SelectionOwner::changed, this, &StatusTrays::changed);
    m_askTimer.setSingleShot(true);
    m_askTimer.setInterval(kCoalesceMs);
    connect(&m_askTimer, &QTimer::timeout, this, &DBusStatusTrays::ask);
    if (!m_bus.isConnected())
        return;
    m_watcher.setConnection(m_bus);
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_watcher.addWatchedService(kStatusWatcherService);
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) { ownerChanged(newOwner); });
    // Whichever watcher holds the name says so when its panel starts, or (some) when it quits.
    m_bus.connect(kStatusWatcherService, kStatusWatcherPath, kStatusWatcherService,
                  QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
    m_bus.connect(kStatusWatcherService, kStatusWatcherPath, kStatusWatcherService,
                  QStringLiteral("StatusNotifierHostUnregistered"), this, SLOT(hostUnregistered()));
    // The owner now, from the bus itself; a change meanwhile comes through the service watcher.
    QDBusMessage owner = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                        QStringLiteral("/org/freedesktop/DBus"),
                                                        QStringLiteral("org.freedesktop.DBus"),
                                                        QStringLiteral("GetNameOwner"));
    owner.setArguments({kStatusWatcherService});
    auto* answer = new QDBusPendingCallWatcher(m_bus.asyncCall(owner, kAnswerWithinMs), this);
    const quint64 generation = m_ownerGeneration;
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QString> reply = *call;
        if (generation == m_ownerGeneration && !reply.isError())
            ownerChanged(reply.value());
    });
}

DBusStatusTrays::~DBusStatusTrays() = default;

bool DBusStatusTrays::embeddingTrayPresent() const
{
    return m_embedding->present();
}

void DBusStatusTrays::ownerChanged(const QString& owner)
{
    ++m_ownerGeneration;
    const bool onBus = !owner.isEmpty();
    // A new watcher (one restarted before its panel) has no panel until it says or answers so.
    const bool changedState = onBus != m_watcherOnBus || m_hostRegistered;
    m_watcherOnBus = onBus;
    m_hostRegistered = false;
    if (onBus)
        askSoon();
    if (changedState)
        emit changed();
}

void DBusStatusTrays::hostRegistered()
{
    // Only an answer counts: the item is made on it, and Qt then asks that watcher itself, waiting,
    // so a watcher that only signals must not get it made.
    askSoon();
}

void DBusStatusTrays::hostUnregistered()
{
    // Other panels may still show the watcher's items: only the watcher knows.
    askSoon();
}

void DBusStatusTrays::askSoon()
{
    if (m_asking) {
        m_askAgain = true;
        return;
    }
    if (!m_askTimer.isActive())
        m_askTimer.start();
}

void DBusStatusTrays::ask()
{
    if (!m_watcherOnBus || m_asking)
        return;
    m_asking = true;
    m_askAgain = false;
    QDBusMessage call = QDBusMessage::createMethodCall(kStatusWatcherService, kStatusWatcherPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call.setArguments({kStatusWatcherService, QStringLiteral("IsStatusNotifierHostRegistered")});
    auto* answer = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kAnswerWithinMs), this);
    const quint64 generation = m_ownerGeneration;
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        m_asking = false;
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        if (generation == m_ownerGeneration) {
            // No answer in time, or one of another shape: no panel shows the items.
            setHostRegistered(!reply.isError() && reply.value().variant().toBool());
        }
        if (m_askAgain || generation != m_ownerGeneration)
            askSoon();
    });
}

void DBusStatusTrays::setHostRegistered(bool registered)
{
    if (registered == m_hostRegistered)
        return;
    m_hostRegistered = registered;
    emit changed();
}

} // namespace quorvelle
