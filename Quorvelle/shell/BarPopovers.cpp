#include "BarPopovers.h"

#include "dock/DockPopoverController.h"

#include <algorithm>

namespace quorvelle {

namespace {

bool isShown(const QPointer<DockPopoverController>& popover)
{
    return popover && popover->presentation().isShown();
}

// From the moment a panel is asked for until it is gone: the bar must not hide in the step between
// the request and the panel counting as shown, or it would stay hidden under an open panel.
bool holdsTheBar(const QPointer<DockPopoverController>& popover)
{
    return popover && (popover->presentation().isShown() || popover->presentation().isOnScreen());
}

void closeIfShown(const QPointer<DockPopoverController>& popover)
{
    if (isShown(popover))
        popover->hide();
}

} // namespace

void BarPopovers::set(Panel panel, DockPopoverController* popover)
{
    m_panels[std::size_t(panel)] = popover;
}

void BarPopovers::setNoticePanels(DockPopoverController* bubble, DockPopoverController* inbox)
{
    m_bubble = bubble;
    m_inbox = inbox;
}

DockPopoverController* BarPopovers::get(Panel panel) const
{
    return m_panels[std::size_t(panel)];
}

void BarPopovers::close(std::initializer_list<Panel> skipped, bool withNoticePanels) const
{
    for (const Panel panel : allPanels)
        if (std::find(skipped.begin(), skipped.end(), panel) == skipped.end())
            closeIfShown(m_panels[std::size_t(panel)]);
    if (withNoticePanels) {
        closeIfShown(m_bubble);
        closeIfShown(m_inbox);
    }
}

void BarPopovers::closeAllBut(Panel target) const
{
    close({target}, true);
}

void BarPopovers::closeForWidgetSettings() const
{
    close({Panel::settings, Panel::welcome}, true);
}

void BarPopovers::closeForTranslate() const
{
    close({Panel::translate}, true);
}

void BarPopovers::closeForInbox() const
{
    close({}, false);
}

bool BarPopovers::isOtherPanelOpen() const
{
    return std::any_of(m_panels.begin(), m_panels.end(), isShown);
}

bool BarPopovers::isHoldingOpen() const
{
    return std::any_of(m_panels.begin(), m_panels.end(), holdsTheBar) || holdsTheBar(m_bubble)
           || holdsTheBar(m_inbox);
}

} // namespace quorvelle
