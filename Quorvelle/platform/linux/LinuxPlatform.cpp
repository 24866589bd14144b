#include "platform/Platform.h"

#include "FileUserDefaults.h"
#include "LinuxPaths.h"
#include "SyslogSystemLog.h"
#include "SystemClock.h"

namespace quorvelle {

Platform Platform::createLinux()
{
    Platform platform;
    platform.paths = std::make_unique<LinuxPaths>();
    platform.log = std::make_unique<SyslogSystemLog>();
    platform.clock = std::make_unique<SystemClock>();
    platform.defaults = std::make_unique<FileUserDefaults>(
        platform.paths->configHome() + QStringLiteral("/Pellandrine/defaults.json"), *platform.log);
    return platform;
}

} // namespace quorvelle
