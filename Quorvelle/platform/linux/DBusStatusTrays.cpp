#include "DBusStatusTrays.h"

#include "X11EmbeddingTray.h"

#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>

namespace quorvelle {

namespace {

const QString kStatusWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kStatusWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A watcher that does not answer within this time is taken for one without a panel.
constexpr int kStatusWatcherTimeoutMs = 2000;

} // namespace

DBusStatusTrays::DBusStatusTrays(QDBusConnection bus)
    : m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    m_watcher.setConnection(m_bus);
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_watcher.addWatchedService(kStatusWatcherService);
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                m_watcherOnBus = !newOwner.isEmpty();
                emit changed();
            });
    // Whichever watcher holds the name says so when its panel starts.
    m_bus.connect(kStatusWatcherService, kStatusWatcherPath, kStatusWatcherService,
                  QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
    m_watcherOnBus = m_bus.interface() && m_bus.interface()->isServiceRegistered(kStatusWatcherService);
}

void DBusStatusTrays::hostRegistered()
{
    emit changed();
}

bool DBusStatusTrays::watcherHasHost() const
{
    if (!m_watcherOnBus)
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kStatusWatcherService, kStatusWatcherPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call.setArguments({kStatusWatcherService, QStringLiteral("IsStatusNotifierHostRegistered")});
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kStatusWatcherTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
           && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool DBusStatusTrays::embeddingTrayPresent() const
{
    return X11EmbeddingTray::present();
}

} // namespace quorvelle
