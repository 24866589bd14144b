/*
 * Offers a QMenu over D-Bus, so that a desktop panel can draw it. GetLayout hands out the lines
 * with ids from `idOf`; later requests and clicks come back with those ids and are resolved by
 * `actionOf`. Changes to the menu pass through the event filter and a zero timer and end in
 * LayoutUpdated, which tells the panel to ask again. `registerTypes` has to run before any of the
 * structures travels over the bus. The menu is treated as flat: lines under the root have no
 * children.
 */
#include "DBusMenuAdaptor.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMetaType>
#include <QtGui/QActionGroup>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>

namespace quorvelle {

namespace {

// The root of the layout: the menu itself.
constexpr int kDBusMenuRootId = 0;

// A key sequence as the protocol writes it: each chord its modifiers' names and then its key.
QList<QStringList> dbusMenuShortcut(const QKeySequence& sequence)
{
    // "Ctrl+K, Ctrl+S" gives two chords, {"Control", "K"} and {"Control", "S"}.
    QList<QStringList> chords;
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        QStringList chord;
        if (modifiers & Qt::ControlModifier)
            chord << QStringLiteral("Control");
        if (modifiers & Qt::AltModifier)
            chord << QStringLiteral("Alt");
        if (modifiers & Qt::ShiftModifier)
            chord << QStringLiteral("Shift");
        if (modifiers & Qt::MetaModifier)
            chord << QStringLiteral("Super");
        // Only the key is passed on; the whole combination would name the modifiers a second time.
        chord << QKeySequence(combination.key()).toString(QKeySequence::PortableText);
        chords.append(chord);
    }
    return chords;
}

} // namespace

// Children are written as variants because a D-Bus signature cannot contain itself. Each child is
// marshalled by this same operator, so nesting is handled by recursion.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout& layout)
{
    argument.beginStructure();
    argument << layout.id << layout.properties;
    // The element type is stated up front, so that an empty list of children still has its
    // signature.
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const DBusMenuLayout& child : layout.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& layout)
{
    argument.beginStructure();
    argument >> layout.id >> layout.properties;
    // The caller's layout may have been filled before; without this the new children would join
    // the old ones.
    layout.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        DBusMenuLayout line;
        // The variant holds a structure that is still marshalled, and this same operator reads it.
        child.variant().value<QDBusArgument>() >> line;
        layout.children.append(line);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

// The order of the fields is their order on the wire. A field added or moved here has to be added
// or moved in operator>> too, or the reader falls out of step; the same goes for the other
// structures.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuProperties& properties)
{
    argument.beginStructure();
    argument << properties.id << properties.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuProperties& properties)
{
    argument.beginStructure();
    argument >> properties.id >> properties.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

DBusMenuAdaptor::DBusMenuAdaptor(QObject* object, QMenu& menu)
    : QDBusAbstractAdaptor(object)
    , m_menu(&menu)
    , m_menuObject(&menu)
{
    // A zero interval fires once control is back in the event loop, and each start during a burst
    // restarts the same timer. Adding ten lines in one go thus raises the revision by one and
    // sends one signal.
    m_changed.setSingleShot(true);
    m_changed.setInterval(0);
    connect(&m_changed, &QTimer::timeout, this, [this] {
        ++m_revision;
        emit LayoutUpdated(m_revision, kDBusMenuRootId);
    });
    menu.installEventFilter(this);
}

DBusMenuAdaptor::~DBusMenuAdaptor()
{
    if (m_menu)
        m_menu->removeEventFilter(this);
}

void DBusMenuAdaptor::registerTypes()
{
    // Qt D-Bus cannot marshal a custom type it has not been told of, and a list is a type of its
    // own, so lists are registered beside their elements. QList<QStringList> is the form of the
    // "shortcut" property.
    qDBusRegisterMetaType<DBusMenuLayout>();
    qDBusRegisterMetaType<DBusMenuProperties>();
    qDBusRegisterMetaType<QList<DBusMenuProperties>>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<QList<DBusMenuEvent>>();
    qDBusRegisterMetaType<QList<QStringList>>();
}

QString DBusMenuAdaptor::textDirection() const
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

// Qt marks a mnemonic with "&" and the protocol with "_", and each doubles its own mark to show it
// literally. "&Open my_file && E&xit" becomes "_Open my__file & Exit", where the second mnemonic
// loses its mark. An "&" at the very end has no letter to mark and is copied as it stands.
QString DBusMenuAdaptor::protocolLabel(const QString& text)
{
    QString label;
    label.reserve(text.size());
    bool mnemonicTaken = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'_') {
            label += QStringLiteral("__");
        } else if (c == u'&' && i + 1 < text.size()) {
            const QChar next = text[++i];
            if (next == u'&') {
                label += u'&';
            } else if (!mnemonicTaken) {
                // Only the first mnemonic counts, as in the menu itself.
                mnemonicTaken = true;
                label += u'_';
                label += next == u'_' ? QStringLiteral("__") : QString(next);
            } else {
                label += next == u'_' ? QStringLiteral("__") : QString(next);
            }
        } else {
            label += c;
        }
    }
    return label;
}

bool DBusMenuAdaptor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menuObject) {
        // The changes are only noted here; the events still reach the menu, as the base class
        // filters nothing out.
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::ActionChanged:
            m_changed.start();
            break;
        default:
            break;
        }
    }
    return QDBusAbstractAdaptor::eventFilter(watched, event);
}

// Ids only count up, so an id that the panel still holds from an older layout cannot come to mean
// a different line.
int DBusMenuAdaptor::idOf(QAction* action)
{
    const auto known = m_ids.constFind(action);
    if (known != m_ids.cend() && m_actions.value(*known) == action)
        return *known;
    // A line seen for the first time, or a new one at the address of one gone.
    const int id = m_nextId++;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    return id;
}

// Ids arrive from another process and may be out of date. One is known only after `idOf` gave it
// out in GetLayout, so a lookup before the first layout finds nothing.
QAction* DBusMenuAdaptor::actionOf(int id) const
{
    QAction* action = m_actions.value(id);
    // Only a line that is still in the menu can be read or clicked.
    return action && m_menu && m_menu->actions().contains(action) ? action : nullptr;
}

QVariantMap DBusMenuAdaptor::propertiesOf(QAction* action, const QStringList& names) const
{
    QVariantMap properties;
    if (action->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        properties.insert(QStringLiteral("label"), protocolLabel(action->text()));
        if (action->isCheckable()) {
            const QActionGroup* group = action->actionGroup();
            // A group that may also have no line checked, ExclusiveOptional, still counts as
            // radio; only None makes its lines independent check marks.
            const bool radio = group && group->exclusionPolicy() != QActionGroup::ExclusionPolicy::None;
            properties.insert(QStringLiteral("toggle-type"), radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
            properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
        }
        if (!action->shortcut().isEmpty())
            properties.insert(QStringLiteral("shortcut"), QVariant::fromValue(dbusMenuShortcut(action->shortcut())));
    }
    // Each property is written only where it differs from the protocol's default.
    if (!action->isEnabled())
        properties.insert(QStringLiteral("enabled"), false);
    if (!action->isVisible())
        properties.insert(QStringLiteral("visible"), false);
    // No names means all properties. Otherwise a name the line has no entry for is left out:
    // asking an enabled line for "label" and "enabled" returns just the label, and the panel falls
    // back on the default for the rest.
    if (names.isEmpty())
        return properties;
    QVariantMap asked;
    for (const QString& name : names)
        if (properties.contains(name))
            asked.insert(name, properties.value(name));
    return asked;
}

uint DBusMenuAdaptor::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                DBusMenuLayout& layout)
{
    layout = DBusMenuLayout{};
    layout.id = parentId;
    // An id that no line answers to gets a layout with that id and no properties, not an error.
    if (parentId != kDBusMenuRootId) {
        // A line of the menu has no lines under it.
        if (QAction* action = actionOf(parentId))
            layout.properties = propertiesOf(action, propertyNames);
        return m_revision;
    }
    layout.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    // With a single level of lines, any depth other than 0 gives the same answer, -1 for no limit
    // included.
    if (!m_menu || recursionDepth == 0)
        return m_revision;
    // Hidden lines are listed too, with "visible" set to false, and this is where new lines get
    // their ids.
    for (QAction* action : m_menu->actions())
        layout.children.append(DBusMenuLayout{idOf(action), propertiesOf(action, propertyNames), {}});
    return m_revision;
}

// Ids of lines that are gone are left out, so the answer can be shorter than the question.
QList<DBusMenuProperties> DBusMenuAdaptor::GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames)
{
    QList<DBusMenuProperties> group;
    for (const int id : ids) {
        if (id == kDBusMenuRootId)
            group.append({id, {{QStringLiteral("children-display"), QStringLiteral("submenu")}}});
        else if (QAction* action = actionOf(id))
            group.append({id, propertiesOf(action, propertyNames)});
    }
    return group;
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString& name)
{
    QAction* action = actionOf(id);
    return QDBusVariant(action ? propertiesOf(action, {name}).value(name) : QVariant(QString()));
}

void DBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    handleEvent(id, eventId);
}

QList<int> DBusMenuAdaptor::EventGroup(const QList<DBusMenuEvent>& events)
{
    QList<int> unknown;
    for (const DBusMenuEvent& event : events)
        if (!handleEvent(event.id, event.eventId))
            unknown.append(event.id);
    return unknown;
}

// The result says whether the id is known, not whether anything was done: a click on a disabled
// line, or an event of another kind, is ignored and still returns true. EventGroup reports only
// the ids that give false.
bool DBusMenuAdaptor::handleEvent(int id, const QString& eventId)
{
    if (id == kDBusMenuRootId) {
        // Emits the menu's own signal without showing the menu, so that whoever refreshes it on
        // opening does so for the panel as well. AboutToShow emits it too, so the connected slots
        // have to bear running twice for one opening.
        if (eventId == QStringLiteral("opened") && m_menu)
            QMetaObject::invokeMethod(m_menu, "aboutToShow");
        return true;
    }
    QAction* action = actionOf(id);
    if (!action)
        return false;
    // The panel may still be drawing an older layout, so the line's state is checked again at the
    // click.
    if (eventId == QStringLiteral("clicked") && action->isEnabled() && !action->isSeparator()) {
        // After the answer: a command may open a window, or quit, before the panel hears back.
        QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    }
    return true;
}

bool DBusMenuAdaptor::AboutToShow(int id)
{
    // Changes that the connected slots make to the lines are announced through the event filter
    // and LayoutUpdated, not through the return value.
    if (id == kDBusMenuRootId && m_menu)
        QMetaObject::invokeMethod(m_menu, "aboutToShow");
    // The lines are read as they are whenever asked: nothing has to be fetched first.
    return false;
}

QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    idErrors.clear();
    for (const int id : ids) {
        if (id != kDBusMenuRootId && !actionOf(id))
            idErrors.append(id);
        else
            AboutToShow(id);
    }
    // No menu needs a fresh layout: the group form of the false that AboutToShow returns.
    return {};
}

} // namespace quorvelle
