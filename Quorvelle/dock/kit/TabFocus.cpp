#include "dock/kit/TabFocus.h"

#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>

namespace quorvelle {

TabFocus::TabFocus(QObject* field)
    : QObject(field)
    , m_field(field)
{
}

TabFocus* TabFocus::qmlAttachedProperties(QObject* field)
{
    return new TabFocus(field);
}

void TabFocus::setLeavesField(bool leaves)
{
    if (m_leavesField == leaves)
        return;
    m_leavesField = leaves;
    if (m_field) {
        if (leaves)
            m_field->installEventFilter(this);
        else
            m_field->removeEventFilter(this);
    }
    emit leavesFieldChanged();
}

bool TabFocus::moveFocus(QQuickItem* item, bool forward)
{
    if (!item)
        return false;
    QQuickItem* next = item->nextItemInFocusChain(forward);
    if (!next || next == item)
        return false;
    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool TabFocus::eventFilter(QObject* watched, QEvent* event)
{
    // The shortcut check comes first: a window's shortcut on Tab would otherwise take it before
    // the field. Both are answered, so the key reaches neither the field nor a shortcut.
    if (watched != m_field || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool forward = key->key() == Qt::Key_Tab;
    if (!forward && key->key() != Qt::Key_Backtab)
        return false;
    // Alt and Meta with Tab belong to the window manager.
    if (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    key->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    // Qt tells Shift+Tab as Backtab, or as Tab with Shift held, by the platform.
    moveFocus(qobject_cast<QQuickItem*>(watched), forward && !(key->modifiers() & Qt::ShiftModifier));
    return true;
}

} // namespace quorvelle
