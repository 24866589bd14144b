/*
 * Builds the set of Linux services behind the Platform object, one after another, and hands them
 * over in one value. The order matters: later services are given references or plain pointers to
 * earlier ones, chiefly the paths, the settings and the log, so moving a line above what it
 * dereferences would use a null pointer. Platform owns the services, and those references stay
 * good only while it keeps them. A Wayland session changes two things: screenshots go through the
 * portal, and no front application is set, so code that uses it must check for that.
 */
#include "platform/Platform.h"
#include "platform/ScheduledNotifications.h"

#include "BootClockWakeTimers.h"
#include "CanberraSystemSound.h"
#include "Cld2LanguageRecognizer.h"
#include "DesktopEntryIcons.h"
#include "DBusStatusTrays.h"
#include "DefaultApplication.h"
#include "DesktopIdleInhibitor.h"
#include "FileManagerReveal.h"
#include "FileUserDefaults.h"
#include "FreedesktopNotifications.h"
#include "InotifyFolderWatch.h"
#include "KernelSystemReaders.h"
#include "LibreTranslateEngine.h"
#include "LinuxCalendarStore.h"
#include "LinuxPaths.h"
#include "MprisMediaPlayers.h"
#include "OpenAICompatibleModel.h"
#include "ProcExeApplications.h"
#include "MainLoopScheduler.h"
#include "LinuxScreenCapture.h"
#include "PortalScreenTools.h"
#include "ProcSystemCounters.h"
#include "PulseAudioDevices.h"
#include "QtScreenLayout.h"
#include "ScreenDisplays.h"
#include "X11FrontApplication.h"
#include "X11Pasteboard.h"
#include "SyslogSystemLog.h"
#include "SystemClock.h"
#include "X11FloatingWindows.h"
#include "X11PointerMotion.h"
#include "X11GlobalHotKeys.h"
#include "X11Workspace.h"
#include "XdgAutostart.h"
#include "DesktopEntryCatalogue.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>
#include <QtDBus/QDBusConnection>
#include <QtGui/QGuiApplication>

namespace quorvelle {

Platform Platform::createLinux()
{
    // Each service lives on the heap behind its own pointer, so returning the Platform by value
    // moves pointers and leaves the references held between the services valid.
    Platform platform;
    platform.paths = std::make_unique<LinuxPaths>();
    platform.log = std::make_unique<SyslogSystemLog>();
    platform.clock = std::make_unique<SystemClock>();
    // The folders come from paths and problems go to log, so both must exist by now. With a home
    // of /home/u and no XDG variables set, the two files are
    // /home/u/.config/Pellandrine/defaults.json and
    // /home/u/.local/share/Pellandrine/unsaved-settings.json.
    platform.defaults = std::make_unique<FileUserDefaults>(
        platform.paths->configHome() + QStringLiteral("/Pellandrine/defaults.json"), *platform.log, nullptr,
        platform.paths->dataHome() + QStringLiteral("/Pellandrine/unsaved-settings.json"));
    platform.displays = std::make_unique<ScreenDisplays>();
    // The desktop file name and the program's path are read at this moment, so the application
    // object must exist and the desktop file name must be set before createLinux() is called.
    platform.loginItem = std::make_unique<XdgAutostart>(
        platform.paths->configHome(), QGuiApplication::desktopFileName(), QCoreApplication::applicationFilePath());
    platform.appIconSource
        = std::make_unique<DesktopEntryIcons>(DesktopEntryIcons::dataDirs(platform.paths->dataHome()));
    platform.installedApplications
        = std::make_unique<DesktopEntryCatalogue>(DesktopEntryIcons::dataDirs(platform.paths->dataHome()));
    platform.scheduler = std::make_unique<MainLoopScheduler>();
    platform.screens = std::make_unique<QtScreenLayout>();
    platform.floatingWindows = std::make_unique<X11FloatingWindows>();
    platform.pointerMotion = X11PointerMotion::create();
    platform.hotKeys = std::make_unique<X11GlobalHotKeys>();
    // The store keeps references to all three arguments, and its time zone is left at the
    // system's.
    platform.calendars = std::make_unique<LinuxCalendarStore>(*platform.paths, *platform.defaults, *platform.log);
    auto portal = std::make_unique<PortalScreenTools>(*platform.log);
    // A Wayland session shows an X client only the X windows: the portal takes the picture there.
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0;
    // This must come before the move below, which leaves portal null. The capture keeps only a
    // reference, so the portal object must live as long as it does. WAYLAND_DISPLAY counts as soon
    // as it is set, even to nothing, so it wins over an XDG_SESSION_TYPE of x11.
    platform.screenCapture = std::make_unique<LinuxScreenCapture>(*portal, wayland);
    platform.screenTools = std::move(portal);
    platform.pasteboard
        = std::make_unique<X11Pasteboard>(DesktopEntryIcons::dataDirs(platform.paths->dataHome()));
    platform.wakeTimers = std::make_unique<BootClockWakeTimers>(*platform.log);
    platform.sounds = std::make_unique<CanberraSystemSound>();
    platform.notificationService = std::make_unique<FreedesktopNotifications>(QDBusConnection::sessionBus());
    // Works on top of the notification service and the wake timers, so both have to be built
    // first.
    platform.notifications
        = std::make_unique<ScheduledNotifications>(*platform.notificationService, *platform.wakeTimers);
    platform.workspace = std::make_unique<X11Workspace>(
        DesktopEntryIcons::dataDirs(platform.paths->dataHome()), DefaultApplication::defaultSearchPath(), *platform.log);
    // Takes the workspace by reference, which is why it follows it.
    platform.fileReveal = std::make_unique<FileManagerReveal>(QDBusConnection::sessionBus(), *platform.workspace);
    platform.systemCounters = std::make_unique<ProcSystemCounters>();
    platform.systemReaders = std::make_shared<KernelSystemReaders>();
    // Two separate watches, so that the folders watched through one are independent of those
    // watched through the other.
    platform.folderWatch = std::make_unique<InotifyFolderWatch>();
    platform.usageFolderWatch = std::make_unique<InotifyFolderWatch>();
    platform.audio = std::make_unique<PulseAudioDevices>();
    platform.idleInhibitor
        = std::make_unique<DesktopIdleInhibitor>(QDBusConnection::sessionBus(), QDBusConnection::systemBus());
    platform.mediaPlayers = std::make_unique<MprisMediaPlayers>(QDBusConnection::sessionBus());
    // The log goes in as a plain pointer here and for the language model: neither takes ownership
    // of it.
    platform.translationEngine = std::make_unique<LibreTranslateEngine>(*platform.defaults, platform.log.get());
    platform.languageModel = std::make_unique<OpenAICompatibleModel>(*platform.defaults, platform.log.get());
    platform.languageRecognizer = std::make_unique<Cld2LanguageRecognizer>();
    // Under Wayland the X server sees only the X windows, so its active window would name the
    // last X client the user touched as in front long after they moved on: no front application.
    if (!wayland)
        platform.frontApplication
            = std::make_unique<X11FrontApplication>(DesktopEntryIcons::dataDirs(platform.paths->dataHome()));
    platform.statusTrays = std::make_unique<DBusStatusTrays>(QDBusConnection::sessionBus());
    platform.processApplications
        = std::make_unique<ProcExeApplications>(DesktopEntryIcons::dataDirs(platform.paths->dataHome()));
    return platform;
}

// Works without a Platform, for a caller that needs the folder alone.
QString Platform::linuxRuntimeDir()
{
    // Reads the environment afresh and returns a copy, so nothing refers to the temporary
    // afterwards. Without a private XDG_RUNTIME_DIR, user 1000 with /tmp as the temporary folder
    // gets /tmp/quorvelle-1000.
    return LinuxPaths().runtimeDir();
}

} // namespace quorvelle
