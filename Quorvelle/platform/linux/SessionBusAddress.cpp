#include "SessionBusAddress.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace quorvelle::SessionBusAddress {

std::optional<QByteArray> instead(
    const QByteArray& current, const QByteArray& runtimeDir, bool socketExists, bool launcherFound)
{
    if (!current.isEmpty() || runtimeDir.isEmpty() || socketExists || launcherFound)
        return std::nullopt;
    // A D-Bus address value leaves only letters, digits and -_/.\* bare, so a folder name with a
    // comma, semicolon or equals sign stays one path.
    return "unix:path=" + (runtimeDir + "/bus").toPercentEncoding("/\\*", "~");
}

void avoidFailingLaunch()
{
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    const bool socketExists = !runtimeDir.isEmpty() && QFileInfo::exists(QFile::decodeName(runtimeDir + "/bus"));
    // libdbus runs the one in its own folder, else the first on the path.
    const QString launcher = QStringLiteral("dbus-launch");
    const bool launcherFound = !QStandardPaths::findExecutable(launcher).isEmpty()
        || !QStandardPaths::findExecutable(launcher, { QStringLiteral("/usr/bin"), QStringLiteral("/bin") }).isEmpty();
    if (const auto address = instead(qgetenv("DBUS_SESSION_BUS_ADDRESS"), runtimeDir, socketExists, launcherFound))
        qputenv("DBUS_SESSION_BUS_ADDRESS", *address);
}

} // namespace quorvelle::SessionBusAddress
