#pragma once

#include "platform/StatusTrays.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusServiceWatcher>

#include <memory>

namespace quorvelle {

class DBusMenuAdaptor;
class StatusNotifierItemAdaptor;
class X11SelectionOwner;
class X11TrayIconWindow;

// The trays of a Linux desktop. The item is an object of our own on the session bus (a status
// notifier item with its menu), told to whichever program holds the StatusNotifierWatcher's name,
// and to each new one; without a watcher, and with a tray of the embedding kind (XEmbed), it is a
// small window docked there.
//
// Whoever holds the watcher's name is another program, which may answer late or never, signal
// without pause or take and drop the name many times a second: the watcher is only ever asked
// without waiting, one question of a kind at a time, and a burst of its signals makes one
// question. What the answers said is kept, so reading the state never reaches another process.
// The item counts as shown only once the watcher answered its registration without an error, and
// while the watcher says a panel shows its items.
class DBusStatusTrays : public StatusTrays {
    Q_OBJECT
public:
    // A watcher that does not answer within this time is taken for one without a panel.
    static constexpr int kAnswerWithinMs = 5000;
    // A registration not answered within this time is taken as refused; a new watcher, or the
    // watcher's word that a panel started, tries again.
    static constexpr int kRegisterWithinMs = 25000;
    // Signals and owner changes within this time make one question.
    static constexpr int kCoalesceMs = 100;
    // Where the item and its menu are on our connection.
    static constexpr auto kItemPath = "/StatusNotifierItem";
    static constexpr auto kMenuPath = "/MenuBar";

    explicit DBusStatusTrays(QDBusConnection bus);
    ~DBusStatusTrays() override;

    void showItem(QMenu& menu, const QIcon& icon) override;
    void setItemIcon(const QIcon& icon) override;
    [[nodiscard]] bool itemInTray() const override;

    // A watcher holds its name on the bus.
    [[nodiscard]] bool watcherOnBus() const { return m_watcherOnBus; }
    // The watcher said a panel shows its items.
    [[nodiscard]] bool watcherHasHost() const { return m_watcherOnBus && m_hostRegistered; }
    // The watcher there now took the item.
    [[nodiscard]] bool itemRegistered() const { return m_watcherOnBus && m_itemRegistered; }

private slots:
    void hostRegistered();
    void hostUnregistered();

private:
    void ownerChanged(const QString& owner);
    // Asks the watcher soon whether a panel shows its items, unless a question is out already.
    void askSoon();
    void ask();
    void setHostRegistered(bool registered);
    // Puts the item where it belongs now: told to the watcher, or docked in an embedding tray.
    void place();
    void registerItem();

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    std::unique_ptr<X11SelectionOwner> m_embedding;
    QTimer m_askTimer;
    bool m_watcherOnBus = false;
    bool m_hostRegistered = false;
    // A question is out; a change meanwhile asks again once it is answered.
    bool m_asking = false;
    bool m_askAgain = false;
    // Moves with every owner, so an answer of a watcher gone is not taken for the new one's.
    quint64 m_ownerGeneration = 0;

    // The item, once shown.
    QPointer<QMenu> m_menu;
    QIcon m_icon;
    std::unique_ptr<QObject> m_itemObject;
    std::unique_ptr<QObject> m_menuObject;
    StatusNotifierItemAdaptor* m_itemAdaptor = nullptr;
    bool m_exported = false;
    bool m_registering = false;
    bool m_itemRegistered = false;
    std::unique_ptr<X11TrayIconWindow> m_embedded;
};

} // namespace quorvelle
