#include "SessionBusAddress.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace quorvelle::SessionBusAddress {

namespace {

// A D-Bus address value: every byte but letters, digits and -_/.\* is %-escaped, so a folder name
// with a comma, semicolon or equals sign stays one path.
QByteArray addressValue(const QByteArray& value)
{
    QByteArray escaped;
    for (const char c : value) {
        const bool bare = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
        if (bare)
            escaped.append(c);
        else
            escaped.append('%').append(QByteArray::number(uchar(c), 16).rightJustified(2, '0'));
    }
    return escaped;
}

} // namespace

std::optional<QByteArray> instead(
    const QByteArray& current, const QByteArray& runtimeDir, bool socketExists, bool launcherFound)
{
    if (!current.isEmpty() || runtimeDir.isEmpty() || socketExists || launcherFound)
        return std::nullopt;
    return "unix:path=" + addressValue(runtimeDir + "/bus");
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
