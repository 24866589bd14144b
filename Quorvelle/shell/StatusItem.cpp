/*
 * Shows the item's picture and menu through the trays, and redraws the picture when the agents'
 * label or the application's palette changes. Counts set before show() only update the label and
 * the menu; show() draws the first picture and offers the item. From then on updateIcon() passes
 * each new picture to the trays, if there are any.
 */
#include "StatusItem.h"

#include "MenuBarIcon.h"
#include "ShellLog.h"

#include "platform/StatusTrays.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>

namespace quorvelle {

StatusItem::StatusItem(AppModel& model, StatusTrays* trays, QObject* parent)
    : QObject(parent)
    , m_content(model)
    , m_trays(trays)
    , m_label(pellandrine::MenuBarLabel::forCounts(0, 0))
{
    // The tray follows the desktop's theme; so does the picture's ink.
    qApp->installEventFilter(this);
    if (!m_trays)
        return;
    connect(m_trays, &StatusTrays::changed, this, &StatusItem::inTrayChanged);
    // A click of either button opens the menu, as the item has nothing else to do.
    connect(m_trays, &StatusTrays::itemClicked, this, [this] { m_content.menu().popup(QCursor::pos()); });
}

StatusItem::~StatusItem()
{
    qApp->removeEventFilter(this);
}

void StatusItem::show()
{
    // Set before drawing, since updateIcon() hands the picture to the trays only once this is
    // true.
    m_shown = true;
    updateIcon();
    if (m_trays) {
        qCDebug(lcShell) << "status item: offered to the trays";
        m_trays->showItem(m_content.menu(), m_icon);
    }
}

bool StatusItem::isInTray() const
{
    return m_shown && m_trays && m_trays->itemInTray();
}

void StatusItem::setAgentCounts(qint64 needsInput, qint64 working)
{
    // Ahead of the early return, so the menu gets the new count even when the label stays equal.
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
    // A filter on the application object sees the events of its other objects too, hence the test
    // of `watched`.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && m_shown)
        updateIcon();
    return QObject::eventFilter(watched, event);
}

void StatusItem::updateIcon()
{
    m_ink = MenuBarIcon::inkFor(QGuiApplication::palette());
    m_icon = MenuBarIcon::icon(m_label, m_ink);
    if (m_shown && m_trays)
        m_trays->setItemIcon(m_icon);
}

} // namespace quorvelle
