#include "dock/kit/WindowFocus.h"

#include "dock/kit/PlainTextEditor.h"
#include "dock/kit/TabFocus.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

WindowFocus::WindowFocus(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

WindowFocus::~WindowFocus()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool WindowFocus::isControl(const QQuickItem* item)
{
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    return item->activeFocusOnTab() || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")
        // Our buttons all declare their name; one a group reaches by the arrows is out of the Tab
        // order and still a control.
        || item->property("accessibleName").isValid();
}

bool WindowFocus::focusFirstControl(QQuickWindow& window)
{
    QQuickItem* holder = window.activeFocusItem();
    if (isControl(holder))
        return true;
    // Inside what holds the keyboard (a view that takes the arrows for its rows keeps them: the
    // keys a control leaves reach it), else in the whole window.
    QQuickItem* content = window.contentItem();
    QQuickItem* scope = holder && holder != content ? holder : content;
    QQuickItem* first = scope->nextItemInFocusChain(true);
    if (!first || first == scope || !isControl(first)
        || (scope != content && !scope->isAncestorOf(first)))
        return false;
    first->forceActiveFocus(Qt::ActiveWindowFocusReason);
    return isControl(window.activeFocusItem());
}

namespace {

constexpr const char* kPlacesKeyboardItself = "quorvellePlacesKeyboardItself";

} // namespace

void WindowFocus::placesKeyboardItself(QQuickWindow& window)
{
    window.setProperty(kPlacesKeyboardItself, true);
}

bool WindowFocus::leavesEditor(QObject* watched, QEvent* event)
{
    // Qt's editors of several lines, and ours of a long text.
    if (!watched->inherits("QQuickTextEdit") && !qobject_cast<PlainTextEditor*>(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool forward = key->key() == Qt::Key_Tab;
    if ((!forward && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier)
        || (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // Answered at the shortcut check too, so no shortcut of the window takes it first.
    key->accept();
    if (event->type() == QEvent::KeyPress)
        TabFocus::moveFocus(qobject_cast<QQuickItem*>(watched), forward && !(key->modifiers() & Qt::ShiftModifier));
    return true;
}

bool WindowFocus::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)
        return leavesEditor(watched, event);
    if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::FocusIn) || !watched->isWindowType())
        return false;
    // A window being destroyed hides from its base class's destructor, when it is no Quick window
    // any more: it is known by its address alone.
    if (type == QEvent::Hide) {
        closed(watched);
        return false;
    }
    if (type == QEvent::Show) {
        // Any window: a menu of the toolkit's takes the keyboard as a window of ours does.
        opened(*static_cast<QWindow*>(watched));
        return false;
    }
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window)
        return false;
    {
        // After the window's own handlers of its activation, which may place the keyboard themselves.
        QTimer::singleShot(0, window, [window] {
            if (window->isActive() && !window->property(kPlacesKeyboardItself).toBool())
                focusFirstControl(*window);
        });
    }
    return false;
}

void WindowFocus::opened(QWindow& window)
{
    Opener opener;
    auto* active = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
    if (active && active != &window) {
        opener.window = active;
        if (isControl(active->activeFocusItem()))
            opener.control = active->activeFocusItem();
    }
    QObject* key = &window;
    if (!m_openers.contains(key))
        connect(&window, &QObject::destroyed, this, [this, key] { m_openers.remove(key); });
    m_openers.insert(key, opener);
}

void WindowFocus::closed(QObject* window)
{
    const Opener opener = m_openers.take(window);
    // Only a window that had the keyboard hands it on: one the user left for another program's
    // leaves it there.
    if (!opener.window || static_cast<QObject*>(QGuiApplication::focusWindow()) != window)
        return;
    QWindow* back = opener.window;
    if (static_cast<QObject*>(back) == window || !back->isVisible()
        || back->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    // The control goes back where it still stands in that window; where it went meanwhile (a
    // menu's entry removed it), the window gets the keyboard back all the same and its own code
    // or its first control has it.
    if (opener.control && opener.control->window() == back && opener.control->isVisible())
        opener.control->forceActiveFocus(Qt::OtherFocusReason);
    back->requestActivate();
}

} // namespace quorvelle
