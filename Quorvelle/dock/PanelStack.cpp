/*
 * Restacks by raising alone, the requested window first and the highest last, over bare pointers
 * that must be removed before their window dies.
 */
#include "PanelStack.h"

#include "StackedWindow.h"

#include <algorithm>

namespace quorvelle {

PanelStack& PanelStack::shared()
{
    static PanelStack stack;
    return stack;
}

void PanelStack::add(StackedWindow& window)
{
    if (!m_windows.contains(&window))
        m_windows.append(&window);
}

void PanelStack::remove(StackedWindow& window)
{
    m_windows.removeAll(&window);
}

void PanelStack::orderFront(StackedWindow& window)
{
    window.raise();
    QList<StackedWindow*> above;
    for (StackedWindow* other : std::as_const(m_windows)) {
        if (other != &window && other->level() > window.level() && other->isOrderedIn())
            above.append(other);
    }
    // Stable, so equal levels keep their joining order: levels 5, 3, 5 are raised as 3, first 5,
    // second 5.
    std::stable_sort(above.begin(), above.end(),
        [](const StackedWindow* a, const StackedWindow* b) { return a->level() < b->level(); });
    for (StackedWindow* other : std::as_const(above))
        other->raise();
}

} // namespace quorvelle
