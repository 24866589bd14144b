#pragma once

#include <QtCore/QString>

#include <functional>

namespace quorvelle {

// Running and starting desktop applications, named by desktop-file id (our bundle identifiers).
class Workspace {
public:
    enum class OpenOutcome { Opened, NoApplication, Failed };

    virtual ~Workspace() = default;

    // Brings a running window of the application to the front; false when none runs (or the
    // desktop offers no way to tell).
    virtual bool activateRunningApplication(const QString& desktopID) = 0;
    // Starts the application from its desktop entry; false when it is not installed or cannot start.
    virtual bool launchApplication(const QString& desktopID) = 0;
    // Opens the file or folder at the absolute `path` with the desktop's default application for
    // its type, asking first whether there is one, without waiting: `done` hears later, on the main
    // thread, whether it was handed over, or that no application opens such files.
    virtual void openFile(const QString& path, std::function<void(OpenOutcome)> done) = 0;
};

} // namespace quorvelle
