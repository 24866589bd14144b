#include "StatusItem.h"

#include "MenuBarIcon.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

namespace quorvelle {

StatusItem::StatusItem(AppModel& model, QObject* parent)
    : QObject(parent)
    , m_content(model)
    , m_tray(std::make_unique<QSystemTrayIcon>())
    , m_label(pellandrine::MenuBarLabel::forCounts(0, 0))
{
    // The tray follows the desktop's theme; so does the picture's ink.
    qApp->installEventFilter(this);
    m_tray->setContextMenu(&m_content.menu());
    // A click of either button opens the menu, as the item has nothing else to do.
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_content.menu().popup(QCursor::pos());
    });
}

void StatusItem::show()
{
    m_shown = true;
    updateIcon();
    m_tray->show();
}

StatusItem::~StatusItem()
{
    qApp->removeEventFilter(this);
    // The tray lets go of the menu before the menu goes.
    m_tray.reset();
}

void StatusItem::setAgentCounts(qint64 needsInput, qint64 working)
{
    m_content.setWorkingCount(working);
    const pellandrine::MenuBarLabel label = pellandrine::MenuBarLabel::forCounts(needsInput, working);
    if (label == m_label)
        return;
    m_label = label;
    if (m_shown)
        updateIcon();
}

bool StatusItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && m_shown)
        updateIcon();
    return QObject::eventFilter(watched, event);
}

void StatusItem::updateIcon()
{
    m_ink = MenuBarIcon::inkFor(QGuiApplication::palette());
    m_tray->setIcon(MenuBarIcon::icon(m_label, m_ink));
}

} // namespace quorvelle
