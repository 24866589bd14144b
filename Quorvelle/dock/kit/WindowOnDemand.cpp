#include "WindowOnDemand.h"

#include "WindowHold.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <utility>

namespace quorvelle {

WindowOnDemand::WindowOnDemand(Make make, QObject* parent)
    : QObject(parent)
    , m_make(std::move(make))
{
}

WindowOnDemand::~WindowOnDemand()
{
    if (m_window)
        disconnect(m_window.get(), nullptr, this, nullptr);
    m_window.reset();
    // A quit that ends the loop before it came to them.
    for (const QPointer<QQuickWindow>& window : std::as_const(m_closed))
        delete window.data();
}

QQuickWindow* WindowOnDemand::make()
{
    if (m_window)
        return m_window.get();
    m_window.reset(m_make());
    if (!m_window)
        return nullptr;
    if (m_framePosition)
        m_window->setFramePosition(*m_framePosition);
    connect(m_window.get(), &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible && m_window && !WindowHold::isHeld(*m_window))
            release();
    });
    return m_window.get();
}

void WindowOnDemand::close()
{
    if (!m_window)
        return;
    // A hold ends with its window: nothing is to come back.
    WindowHold::set(*m_window, false);
    if (m_window->isVisible())
        m_window->hide();
    else
        release();
}

void WindowOnDemand::release()
{
    m_framePosition = m_window->framePosition();
    disconnect(m_window.get(), nullptr, this, nullptr);
    emit closed(*m_window);
    // What the window shows leaves it now, while it is whole: a pop-up still open in it (a sheet,
    // a menu) closes as its item leaves the window, and doing that from the window's destructor
    // reaches a window already half gone. The items stay the window's objects and go with it.
    const QList<QQuickItem*> shown = m_window->contentItem()->childItems();
    for (QQuickItem* item : shown)
        item->setParentItem(nullptr);
    m_closed.removeAll(nullptr);
    m_closed.append(m_window.get());
    // Later, not now: the key or click that closed it is still being delivered to it.
    m_window.release()->deleteLater();
}

} // namespace quorvelle
