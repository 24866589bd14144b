#pragma once

#include <QtCore/QString>

namespace quorvelle {

// Running and starting desktop applications, named by desktop-file id (our bundle identifiers).
class Workspace {
public:
    virtual ~Workspace() = default;

    // Brings a running window of the application to the front; false when none runs (or the
    // desktop offers no way to tell).
    virtual bool activateRunningApplication(const QString& desktopID) = 0;
    // Starts the application from its desktop entry; false when it is not installed or cannot start.
    virtual bool launchApplication(const QString& desktopID) = 0;
};

} // namespace quorvelle
