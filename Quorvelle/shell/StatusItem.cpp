#include "StatusItem.h"

#include "MenuBarIcon.h"
#include "ShellLog.h"

#include "platform/StatusTrays.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

namespace quorvelle {

StatusItem::StatusItem(AppModel& model, StatusTrays* trays, QObject* parent)
    : QObject(parent)
    , m_content(model)
    , m_trays(trays)
    , m_label(pellandrine::MenuBarLabel::forCounts(0, 0))
{
    // The tray follows the desktop's theme; so does the picture's ink.
    qApp->installEventFilter(this);
    if (m_trays)
        connect(m_trays, &StatusTrays::changed, this, [this] {
            // An item already shown through a watcher is told to a new one by Qt itself.
            joinTrayIfThere();
            emit inTrayChanged();
        });
}

StatusItem::~StatusItem()
{
    qApp->removeEventFilter(this);
    // The tray lets go of the menu before the menu goes.
    m_tray.reset();
}

void StatusItem::show()
{
    m_shown = true;
    updateIcon();
    if (m_tray)
        m_tray->show();
    else
        joinTrayIfThere();
}

bool StatusItem::isInTray() const
{
    switch (m_route) {
    case Route::watcher:
        // Qt tells every new watcher of the item at once, but a watcher restarted before its panel
        // shows it nowhere yet.
        return m_trays->watcherHasHost();
    case Route::embedding:
        return m_trays->embeddingTrayPresent();
    case Route::none:
        return false;
    }
    return false;
}

void StatusItem::joinTrayIfThere()
{
    if (!m_shown || m_route != Route::none || !m_trays)
        return;
    // A watcher whose panel has not started yet would count as no tray for Qt, for good: its
    // panel's start is waited for.
    if (m_trays->watcherOnBus()) {
        if (m_trays->watcherHasHost())
            makeTrayIcon(Route::watcher);
        return;
    }
    if (m_trays->embeddingTrayPresent())
        makeTrayIcon(Route::embedding);
}

void StatusItem::makeTrayIcon(Route route)
{
    qCDebug(lcShell) << "status item: joins the tray" << (route == Route::watcher ? "through its watcher" : "by embedding");
    m_route = route;
    m_tray = std::make_unique<QSystemTrayIcon>();
    m_tray->setContextMenu(&m_content.menu());
    // A click of either button opens the menu, as the item has nothing else to do.
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_content.menu().popup(QCursor::pos());
    });
    m_tray->setIcon(m_icon);
    m_tray->show();
    emit inTrayChanged();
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
    m_icon = MenuBarIcon::icon(m_label, m_ink);
    if (m_tray)
        m_tray->setIcon(m_icon);
}

} // namespace quorvelle
