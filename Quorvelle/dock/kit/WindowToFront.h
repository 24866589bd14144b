#pragma once

#include <QtGui/QWindow>

namespace quorvelle {

// Brings one of our ordinary windows (Disk Doctor, Screen Notes, Settings, Software Update) to the
// front, restored first when it was minimised: a minimised window shown again would stay an icon on
// most desktops.
inline void bringWindowToFront(QWindow& window)
{
    if (window.windowStates() & Qt::WindowMinimized)
        window.showNormal();
    else
        window.show();
    window.raise();
    window.requestActivate();
}

} // namespace quorvelle
