#pragma once

#include "FloatingPanel.h"

namespace quorvelle {

// A floating panel that can take keyboard focus: the window of the shelf and of every popover.
class KeyPanel : public FloatingPanel {
    Q_OBJECT
public:
    KeyPanel(FloatingWindows& platform, FloatingWindows::Role role, QSize size, int level = floatingLevel,
        QObject* parent = nullptr)
        : FloatingPanel(platform, { role, level, size, true, false }, parent)
    {
    }
};

} // namespace quorvelle
