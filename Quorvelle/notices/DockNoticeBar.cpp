/*
 * Forwards the notice center's bar calls to the dock controller, tolerating one that is null or
 * already destroyed.
 */
#include "DockNoticeBar.h"

#include "dock/DockPanelController.h"

namespace quorvelle {

DockNoticeBar::DockNoticeBar(DockPanelController* dock)
    : m_dock(dock)
{
}

std::optional<QRectF> DockNoticeBar::barFrame() const
{
    if (!m_dock)
        return std::nullopt;
    return m_dock->barFrame();
}

void DockNoticeBar::peek(double seconds)
{
    if (m_dock)
        m_dock->peek(seconds);
}

} // namespace quorvelle
