#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusAbstractAdaptor>
#include <QtDBus/QDBusVariant>

class QAction;
class QDBusArgument;
class QMenu;

namespace quorvelle {

// One line of the menu and the lines under it, as the menu protocol lays them out.
struct DBusMenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayout> children;
};

// One line's properties, as asked for a group of lines.
struct DBusMenuProperties {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuPropertiesList = QList<DBusMenuProperties>;

// One event of a group: a line, what happened to it, its data and when.
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& layout);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuProperties& properties);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuProperties& properties);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);

} // namespace quorvelle

Q_DECLARE_METATYPE(quorvelle::DBusMenuLayout)
Q_DECLARE_METATYPE(quorvelle::DBusMenuProperties)
Q_DECLARE_METATYPE(quorvelle::DBusMenuEvent)

namespace quorvelle {

// A QMenu as panels read and click it over the session bus (com.canonical.dbusmenu): its lines with
// their labels, states and shortcuts, read from the menu's actions whenever a panel asks, and a
// click that triggers the action as a click in the menu would. A change of the menu's lines tells
// the panels to read it again. Everything it answers is at hand: it never asks another program.
class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    // `object` is the object registered on the bus; `menu` outlives it.
    DBusMenuAdaptor(QObject* object, QMenu& menu);
    ~DBusMenuAdaptor() override;

    [[nodiscard]] uint version() const { return 3; }
    [[nodiscard]] QString textDirection() const;
    [[nodiscard]] QString status() const { return QStringLiteral("normal"); }
    [[nodiscard]] QStringList iconThemePath() const { return {}; }
    [[nodiscard]] uint revision() const { return m_revision; }

    // A label as the protocol writes it: the mnemonic's "&" becomes "_", a written "&" ("&&") stays
    // one, and a written "_" is doubled.
    [[nodiscard]] static QString protocolLabel(const QString& text);
    // Makes the types above known to D-Bus; once, before the first adaptor is registered.
    static void registerTypes();

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, quorvelle::DBusMenuLayout& layout);
    QList<quorvelle::DBusMenuProperties> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<quorvelle::DBusMenuEvent>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] int idOf(QAction* action);
    [[nodiscard]] QAction* actionOf(int id) const;
    [[nodiscard]] QVariantMap propertiesOf(QAction* action, const QStringList& names) const;
    // False for a line that is not (or no longer) in the menu.
    bool handleEvent(int id, const QString& eventId);

    QPointer<QMenu> m_menu;
    // The menu's events are told apart by address: they come while it is destroyed too, when it is
    // a menu no more.
    const QObject* m_menuObject;
    QHash<QAction*, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
    int m_nextId = 1;
    uint m_revision = 1;
    // Changes that come together (a refresh rewrites every line) make one notice.
    QTimer m_changed;
};

} // namespace quorvelle
