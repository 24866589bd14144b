#pragma once

#include "DesktopApplicationIDs.h"

#include <QtCore/QString>

#include <optional>

namespace quorvelle {

// The window manager's active window (_NET_ACTIVE_WINDOW on the root window) and the application
// it belongs to, read afresh on each call.
class X11ActiveWindow {
public:
    // The desktop-file id of the active window's application; nothing without X11, without an
    // active window, or when no installed application matches it.
    [[nodiscard]] static std::optional<QString> application(const DesktopApplicationIDs& applications);
};

} // namespace quorvelle
