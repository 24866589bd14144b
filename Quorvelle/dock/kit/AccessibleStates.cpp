#include "AccessibleStates.h"

#include "AccessibleLeaf.h"
#include "PlainTextEditor.h"

#include <algorithm>

#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

namespace {

// Set while Qt Quick's own interface of an item is made, so that making it does not come back here.
thread_local bool accessibleStatesMaking = false;

// Whether the item is out where a person could see it: its window shown and on a screen, the item
// and everything it sits in visible and not faded out. A bar slid away keeps its window and its
// items; only this tells them apart from a bar that is out. An item scrolled out of its list still
// counts, as a screen reader reaches it without scrolling.
bool onScreen(const QQuickItem* item)
{
    const QQuickWindow* window = item->window();
    if (!window || !window->isVisible())
        return false;
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        if (!it->isVisible() || qFuzzyIsNull(it->opacity()))
            return false;
    }
    const QRect frame = window->frameGeometry();
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* screen) { return screen->geometry().intersects(frame); });
}

// The item's rectangle as drawn, through every scale and move of the items it sits in, in the
// pixels of the screen its window is on; `fallback` is its size where it has none of its own.
QRect drawnRect(const QQuickItem& item, QSize fallback)
{
    const QQuickWindow* window = item.window();
    if (!window)
        return {};
    const QSizeF size = item.width() > 0 && item.height() > 0 ? item.size() : QSizeF(fallback);
    const QRectF inScene = item.mapRectToScene(QRectF(QPointF(0, 0), size));
    const QRectF onDesktop = inScene.translated(window->mapToGlobal(QPointF(0, 0)));
    // The desktop's units are the screen's pixels over the scale, counted from the screen's corner,
    // which keeps its place in pixels.
    const qreal ratio = window->devicePixelRatio();
    const QPointF corner = window->screen() ? QPointF(window->screen()->geometry().topLeft()) : QPointF();
    return QRectF(corner + (onDesktop.topLeft() - corner) * ratio, onDesktop.size() * ratio).toRect();
}

// A press of one of Qt Quick Controls' buttons (a switch, a check box, a button), the way a click
// and the Space key press it: the check state turns first, then `toggled` and `clicked` come, which
// is where our views store the value. Qt Quick's own toggle action only sets `checked`, which shows
// the change, breaks the view's binding and stores nothing.
void pressControl(QQuickItem* button)
{
    if (button->property("checkable").toBool()) {
        QMetaObject::invokeMethod(button, "toggle");
        QMetaObject::invokeMethod(button, "toggled");
    }
    QMetaObject::invokeMethod(button, "clicked");
}

// Qt Quick's interface of an item, with the disabled state added and its actions kept to items on
// the screen. Everything else is Qt Quick's: the role, name, place in the tree and the actions a
// screen reader reads are those it made. An editor of a long text also takes a screen reader's
// insertions and deletions, which Qt Quick offers for none of its items: each is a step of the
// editor's history, as typing is, in the text's own line ends.
class AccessibleItemState final : public QAccessibleInterface,
                                  public QAccessibleActionInterface,
                                  public QAccessibleEditableTextInterface {
public:
    AccessibleItemState(QQuickItem* item, QAccessibleInterface* quick)
        : m_item(item)
        , m_quick(QAccessible::uniqueId(quick))
    {
    }
    bool isValid() const override { return m_item && quick() && quick()->isValid(); }
    QObject* object() const override { return m_item; }
    QWindow* window() const override { return quick() ? quick()->window() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return quick() ? quick()->relations(match) : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>{};
    }
    // An item that hides its content (AccessibleLeaf) is one item: none of what it holds is its child.
    QAccessibleInterface* focusChild() const override { return content() ? content()->focusChild() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override { return content() ? content()->childAt(x, y) : nullptr; }
    QAccessibleInterface* parent() const override { return quick() ? quick()->parent() : nullptr; }
    QAccessibleInterface* child(int index) const override { return content() ? content()->child(index) : nullptr; }
    int childCount() const override { return content() ? content()->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return content() ? content()->indexOfChild(child) : -1;
    }
    QString text(QAccessible::Text type) const override { return quick() ? quick()->text(type) : QString(); }
    void setText(QAccessible::Text type, const QString& text) override
    {
        if (quick())
            quick()->setText(type, text);
    }
    // Where the item is drawn, in the screen's pixels: Qt Quick's own extent is the item's size
    // before any scaling (a bar drawn smaller to fit its screen) and in the scaled desktop's units
    // (half the pixels at twice the scale), so a reader's highlight, a magnifier or a click at its
    // middle missed the item.
    QRect rect() const override
    {
        const QRect quickRect = quick() ? quick()->rect() : QRect();
        if (quickRect.isEmpty() || !m_item)
            return quickRect;
        return drawnRect(*m_item, quickRect.size());
    }
    QAccessible::Role role() const override { return quick() ? quick()->role() : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State state = quick() ? quick()->state() : QAccessible::State();
        if (m_item && !m_item->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        return state;
    }
    QColor foregroundColor() const override { return quick() ? quick()->foregroundColor() : QColor(); }
    QColor backgroundColor() const override { return quick() ? quick()->backgroundColor() : QColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (!quick())
            return nullptr;
        void* own = quick()->interface_cast(type);
        if (type == QAccessible::ActionInterface && (own || isMenuEntry()))
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::EditableTextInterface && editor())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return own;
    }

    // Like a press, an edit reaches only an editor the user can see and type into.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        PlainTextEditor* edited = editor();
        if (!edited || !edited->isEnabled() || !onScreen(edited) || (startOffset == endOffset && text.isEmpty()))
            return;
        edited->replace(startOffset, endOffset, text);
    }

    // A screen reader's press is the first action: Qt Quick lists "SetFocus" first for a control
    // that takes the keyboard (a tab, a tile), which made its press only move the focus. It comes
    // last instead. A menu's entry gets the press Qt Quick leaves out: it offered only the focus,
    // and a screen reader's press chose nothing.
    QStringList actionNames() const override
    {
        QStringList names = quickActions() ? quickActions()->actionNames() : QStringList();
        if (isMenuEntry())
            names.prepend(pressAction());
        std::stable_partition(names.begin(), names.end(), [](const QString& name) { return name != setFocusAction(); });
        names.removeDuplicates();
        return names;
    }
    QString localizedActionName(const QString& name) const override
    {
        if (name == pressAction() && isMenuEntry())
            return QAccessibleActionInterface::localizedActionName(name);
        return quickActions() ? quickActions()->localizedActionName(name) : QString();
    }
    QString localizedActionDescription(const QString& name) const override
    {
        return quickActions() ? quickActions()->localizedActionDescription(name) : QString();
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        return quickActions() ? quickActions()->keyBindingsForAction(name) : QStringList();
    }
    // A screen reader reaches items that are not on the screen (a hidden bar's tiles, a closed
    // card's buttons); a press there would act on what the user cannot see, so it does nothing, as
    // a click could not reach it either. So does a press on a dimmed control.
    void doAction(const QString& name) override
    {
        if (!m_item || (!quickActions() && !isMenuEntry()) || !m_item->isEnabled() || !onScreen(m_item))
            return;
        if ((name == pressAction() || name == toggleAction()) && m_item->inherits("QQuickAbstractButton")) {
            pressControl(m_item);
            return;
        }
        if (quickActions())
            quickActions()->doAction(name);
    }

private:
    bool isMenuEntry() const { return m_item && m_item->inherits("QQuickMenuItem") && role() == QAccessible::MenuItem; }
    PlainTextEditor* editor() const { return qobject_cast<PlainTextEditor*>(m_item.data()); }
    QAccessibleInterface* quick() const { return QAccessible::accessibleInterface(m_quick); }
    // Qt Quick's interface where it answers for the item's children: none for an item that hides them.
    QAccessibleInterface* content() const { return AccessibleLeaf::hidesContentOf(m_item) ? nullptr : quick(); }
    QAccessibleActionInterface* quickActions() const { return quick() ? quick()->actionInterface() : nullptr; }

    QPointer<QQuickItem> m_item;
    QAccessible::Id m_quick;
};

QAccessibleInterface* accessibleStatesFactory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || accessibleStatesMaking)
        return nullptr;
    // Asked for each class of the item, most derived first: the first answer is the one kept.
    accessibleStatesMaking = true;
    QAccessibleInterface* quick = QAccessible::queryAccessibleInterface(item);
    accessibleStatesMaking = false;
    if (!quick)
        return nullptr;
    // The cache now finds this interface by the item, no longer Qt Quick's own, which it would keep
    // after the item is gone: it goes with the item.
    QObject::connect(item, &QObject::destroyed, [quickId = QAccessible::uniqueId(quick)] {
        if (QAccessible::accessibleInterface(quickId))
            QAccessible::deleteAccessibleInterface(quickId);
    });
    // Once per item, however often its interface is made anew.
    static const char* const watched = "quorvelleAccessibleStateWatched";
    if (!item->property(watched).toBool()) {
        item->setProperty(watched, true);
        QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        });
    }
    return new AccessibleItemState(item, quick);
}

} // namespace

AccessibleStates::AccessibleStates()
{
    QAccessible::installFactory(accessibleStatesFactory);
}

AccessibleStates::~AccessibleStates()
{
    QAccessible::removeFactory(accessibleStatesFactory);
}

} // namespace quorvelle
