/*
 * Passes the notice center's popover calls on to a dock popover controller, testing the weak
 * pointer before each use.
 */
#include "DockNoticePopover.h"

#include "dock/DockPopoverController.h"

namespace quorvelle {

DockNoticePopover::DockNoticePopover(DockPopoverController* popover)
    : m_popover(popover)
{
}

bool DockNoticePopover::isShown() const
{
    return m_popover && m_popover->presentation().isShown();
}

bool DockNoticePopover::isOnScreen() const
{
    return m_popover && m_popover->presentation().isOnScreen();
}

QRectF DockNoticePopover::show(const QRectF& anchor, pellandrine::DockEdge edge, bool makeKey,
                               std::optional<double> centreX)
{
    // The null rectangle returned here has its left edge at 0, so callers still get usable
    // numbers.
    if (!m_popover)
        return {};
    m_popover->show(anchor, edge, makeKey, centreX);
    return m_popover->targetFrame();
}

void DockNoticePopover::dismiss()
{
    if (m_popover)
        m_popover->hide();
}

} // namespace quorvelle
