#include "AccessibleStates.h"

#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtQuick/QQuickItem>

namespace quorvelle {

namespace {

// Set while Qt Quick's own interface of an item is made, so that making it does not come back here.
thread_local bool accessibleStatesMaking = false;

// Qt Quick's interface of an item, with the disabled state added. Everything else is Qt Quick's:
// the role, name, place in the tree and actions a screen reader reads are those it made.
class AccessibleItemState final : public QAccessibleInterface {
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
    QAccessibleInterface* focusChild() const override { return quick() ? quick()->focusChild() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override { return quick() ? quick()->childAt(x, y) : nullptr; }
    QAccessibleInterface* parent() const override { return quick() ? quick()->parent() : nullptr; }
    QAccessibleInterface* child(int index) const override { return quick() ? quick()->child(index) : nullptr; }
    int childCount() const override { return quick() ? quick()->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return quick() ? quick()->indexOfChild(child) : -1;
    }
    QString text(QAccessible::Text type) const override { return quick() ? quick()->text(type) : QString(); }
    void setText(QAccessible::Text type, const QString& text) override
    {
        if (quick())
            quick()->setText(type, text);
    }
    QRect rect() const override { return quick() ? quick()->rect() : QRect(); }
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
        return quick() ? quick()->interface_cast(type) : nullptr;
    }

private:
    QAccessibleInterface* quick() const { return QAccessible::accessibleInterface(m_quick); }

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
