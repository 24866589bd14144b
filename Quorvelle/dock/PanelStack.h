#pragma once

#include <QtCore/QList>

namespace quorvelle {

class StackedWindow;

// Keeps our floating windows in the order of their levels. The window manager puts all of them in
// its "above" layer, where the last one raised is on top; so whenever one is ordered front, every
// window of ours with a higher level that is on screen is raised again after it, lowest level first.
class PanelStack {
public:
    // The stack every floating window of the process joins.
    [[nodiscard]] static PanelStack& shared();

    void add(StackedWindow& window);
    void remove(StackedWindow& window);

    // Raises `window`, then puts back on top of it the ordered-in windows of higher levels.
    void orderFront(StackedWindow& window);

private:
    // In the order the windows joined, which breaks ties between equal levels.
    QList<StackedWindow*> m_windows;
};

} // namespace quorvelle
