#include "WindowCloseKeys.h"

#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

WindowCloseKeys::WindowCloseKeys(QQuickWindow& window)
    : QObject(&window)
    , m_window(window)
{
    // A key nobody inside the window took is offered to each item up the focus chain, the content
    // item last: watching there, every inner meaning of the key has had its turn.
    window.contentItem()->installEventFilter(this);
}

void WindowCloseKeys::install(QQuickWindow& window)
{
    if (!window.findChild<WindowCloseKeys*>(QString(), Qt::FindDirectChildrenOnly))
        new WindowCloseKeys(window);
}

bool WindowCloseKeys::closes(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    // Escape held down to leave a sheet must not go on to close the window behind it.
    if (event.isAutoRepeat())
        return false;
    if (event.key() == Qt::Key_Escape && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return true;
    return event.matches(QKeySequence::Close);
}

bool WindowCloseKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != m_window.contentItem()
        || !closes(*static_cast<QKeyEvent*>(event)))
        return QObject::eventFilter(watched, event);
    event->accept();
    // Closed once the key's delivery is over: the window's own close may hide it or ask first.
    QMetaObject::invokeMethod(
        &m_window, [window = &m_window] { window->close(); }, Qt::QueuedConnection);
    return true;
}

} // namespace quorvelle
