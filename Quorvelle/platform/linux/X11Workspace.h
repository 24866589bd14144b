#pragma once

#include "platform/Workspace.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <memory>

namespace quorvelle {

// Applications on an X11 desktop. A running application is found among the window manager's
// client windows by its GTK application id or its WM_CLASS (also the one its desktop entry names), and brought forward with a
// _NET_ACTIVE_WINDOW request; one not running is started from its desktop entry with gio. A file
// is opened by the opener of the desktop once xdg-mime named an application for its type.
class DefaultApplication;
class SystemLog;

class X11Workspace final : public Workspace {
public:
    // `dataDirs`: the XDG data folders whose "applications" hold desktop entries, in order of
    // precedence. `searchPath`: where gio and xdg-mime are looked for.
    X11Workspace(QStringList dataDirs, QStringList searchPath, SystemLog& log);
    ~X11Workspace() override;
    X11Workspace(const X11Workspace&) = delete;
    X11Workspace& operator=(const X11Workspace&) = delete;

    bool activateRunningApplication(const QString& desktopID) override;
    bool launchApplication(const QString& desktopID) override;
    void openFile(const QString& path, std::function<void(OpenOutcome)> done) override;

    // Whether a window with this GTK application id and WM_CLASS (instance and class, each ended by a
    // NUL byte) belongs to the application: the id equals the GTK id; or the instance or the class
    // equals, ignoring case, the id, its last dot-separated part ("org.gnome.Nautilus" and
    // "Nautilus") or the class its desktop entry declares (StartupWMClass).
    [[nodiscard]] static bool windowMatches(const QString& desktopID, const QString& startupWMClass,
                                            const QByteArray& gtkApplicationID, const QByteArray& wmClass);

private:
    QStringList m_dataDirs;
    QStringList m_searchPath;
    std::unique_ptr<DefaultApplication> m_defaults;
};

} // namespace quorvelle
