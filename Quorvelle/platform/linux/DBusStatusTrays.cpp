#include "DBusStatusTrays.h"

#include "DBusMenuAdaptor.h"
#include "StatusNotifierItemAdaptor.h"
#include "X11SelectionOwner.h"
#include "X11TrayIconWindow.h"

#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusVariant>
#include <QtWidgets/QMenu>

namespace quorvelle {

namespace {

const QString kStatusWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kStatusWatcherPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

DBusStatusTrays::DBusStatusTrays(QDBusConnection bus)
    : m_bus(std::move(bus))
    , m_embedding(std::make_unique<X11SelectionOwner>(QByteArrayLiteral("_NET_SYSTEM_TRAY_S0")))
{
    connect(m_embedding.get(), &X11SelectionOwner::changed, this, [this] {
        // A new tray of this kind takes a new window: the old one went with the tray that quit.
        m_embedded.reset();
        place();
        emit changed();
    });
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

DBusStatusTrays::~DBusStatusTrays()
{
    m_embedded.reset();
    if (m_exported) {
        m_bus.unregisterObject(QString::fromLatin1(kItemPath));
        m_bus.unregisterObject(QString::fromLatin1(kMenuPath));
    }
}

bool DBusStatusTrays::itemInTray() const
{
    if (m_watcherOnBus)
        return m_itemRegistered && m_hostRegistered;
    return m_embedded != nullptr;
}

void DBusStatusTrays::showItem(QMenu& menu, const QIcon& icon)
{
    m_icon = icon;
    if (m_menu) {
        setItemIcon(icon);
        return;
    }
    m_menu = &menu;
    if (m_bus.isConnected()) {
        // Only our own connection's object tree changes here: no other program is asked.
        StatusNotifierItemAdaptor::registerTypes();
        DBusMenuAdaptor::registerTypes();
        m_itemObject = std::make_unique<QObject>();
        m_itemAdaptor = new StatusNotifierItemAdaptor(m_itemObject.get(), QDBusObjectPath(QString::fromLatin1(kMenuPath)),
                                                      [this](QPoint at) { emit itemClicked(at); });
        m_itemAdaptor->setIcon(icon);
        m_menuObject = std::make_unique<QObject>();
        new DBusMenuAdaptor(m_menuObject.get(), menu);
        m_exported = m_bus.registerObject(QString::fromLatin1(kItemPath), m_itemObject.get(),
                                          QDBusConnection::ExportAdaptors)
            && m_bus.registerObject(QString::fromLatin1(kMenuPath), m_menuObject.get(), QDBusConnection::ExportAdaptors);
    }
    place();
}

void DBusStatusTrays::setItemIcon(const QIcon& icon)
{
    m_icon = icon;
    if (m_itemAdaptor)
        m_itemAdaptor->setIcon(icon);
    if (m_embedded)
        m_embedded->setIcon(icon);
}

void DBusStatusTrays::place()
{
    if (!m_menu)
        return;
    if (m_watcherOnBus) {
        // The watcher's panel shows the item; one of the embedding kind beside it would show it twice.
        m_embedded.reset();
        if (m_exported && !m_itemRegistered && !m_registering)
            registerItem();
        return;
    }
    if (!m_embedding->present()) {
        m_embedded.reset();
        return;
    }
    if (m_embedded)
        return;
    m_embedded = std::make_unique<X11TrayIconWindow>([this](QPoint at) { emit itemClicked(at); });
    m_embedded->setIcon(m_icon);
    if (!m_embedded->dockIn(m_embedding->owner())) {
        m_embedded.reset();
        return;
    }
    m_embedded->show();
}

void DBusStatusTrays::registerItem()
{
    m_registering = true;
    QDBusMessage call = QDBusMessage::createMethodCall(kStatusWatcherService, kStatusWatcherPath, kStatusWatcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    // Our connection's own name: the item is at kItemPath there, as watchers look for it.
    call.setArguments({m_bus.baseService()});
    auto* answer = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kRegisterWithinMs), this);
    const quint64 generation = m_ownerGeneration;
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (generation != m_ownerGeneration)
            return;
        m_registering = false;
        const QDBusPendingReply<> reply = *finished;
        // Refused, or not answered in time: the item is in no tray, and its commands stay within
        // reach elsewhere.
        const bool registered = !reply.isError();
        if (registered == m_itemRegistered)
            return;
        m_itemRegistered = registered;
        emit changed();
    });
}

void DBusStatusTrays::ownerChanged(const QString& owner)
{
    ++m_ownerGeneration;
    const bool onBus = !owner.isEmpty();
    // A new watcher (one restarted before its panel) has no panel until it says or answers so, and
    // holds no item until it takes ours.
    const bool changedState = onBus != m_watcherOnBus || m_hostRegistered || m_itemRegistered;
    m_watcherOnBus = onBus;
    m_hostRegistered = false;
    m_itemRegistered = false;
    m_registering = false;
    if (onBus)
        askSoon();
    place();
    if (changedState)
        emit changed();
}

void DBusStatusTrays::hostRegistered()
{
    // Only an answer counts, so a watcher that only signals holds no sway; a refused item is
    // offered again once the watcher answers that a panel started.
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
            if (m_hostRegistered)
                place();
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
