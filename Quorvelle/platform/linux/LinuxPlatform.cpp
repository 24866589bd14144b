#include "platform/Platform.h"

#include "DesktopEntryIcons.h"
#include "FileUserDefaults.h"
#include "LinuxCalendarStore.h"
#include "LinuxPaths.h"
#include "MainLoopScheduler.h"
#include "ProcSystemCounters.h"
#include "QtScreenLayout.h"
#include "ScreenDisplays.h"
#include "SyslogSystemLog.h"
#include "SystemClock.h"
#include "X11FloatingWindows.h"
#include "X11GlobalHotKeys.h"
#include "XdgAutostart.h"

#include <QtGui/QGuiApplication>

namespace quorvelle {

Platform Platform::createLinux()
{
    Platform platform;
    platform.paths = std::make_unique<LinuxPaths>();
    platform.log = std::make_unique<SyslogSystemLog>();
    platform.clock = std::make_unique<SystemClock>();
    platform.defaults = std::make_unique<FileUserDefaults>(
        platform.paths->configHome() + QStringLiteral("/Pellandrine/defaults.json"), *platform.log);
    platform.displays = std::make_unique<ScreenDisplays>();
    platform.loginItem = std::make_unique<XdgAutostart>(
        platform.paths->configHome(), QGuiApplication::desktopFileName(), QCoreApplication::applicationFilePath());
    platform.appIconSource
        = std::make_unique<DesktopEntryIcons>(DesktopEntryIcons::dataDirs(platform.paths->dataHome()));
    platform.scheduler = std::make_unique<MainLoopScheduler>();
    platform.screens = std::make_unique<QtScreenLayout>();
    platform.floatingWindows = std::make_unique<X11FloatingWindows>();
    platform.hotKeys = std::make_unique<X11GlobalHotKeys>();
    platform.calendars = std::make_unique<LinuxCalendarStore>(*platform.paths, *platform.defaults, *platform.log);
    platform.systemCounters = std::make_unique<ProcSystemCounters>();
    return platform;
}

} // namespace quorvelle
