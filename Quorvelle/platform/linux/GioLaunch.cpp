/*
 * Looks gio up in the given search path and starts it detached with the entry's path as an
 * argument of its own, so true says that gio was started and nothing about how the application
 * itself fared.
 */
#include "GioLaunch.h"

#include "platform/DetachedStart.h"
#include <QtCore/QStandardPaths>

namespace quorvelle {

bool gioLaunch(const QStringList& searchPath, const QString& entryPath, QString* error)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"), searchPath);
    if (gio.isEmpty()) {
        if (error)
            *error = QStringLiteral("gio is not installed");
        return false;
    }
    if (!DetachedStart::start(gio, {QStringLiteral("launch"), entryPath})) {
        if (error)
            *error = QStringLiteral("gio could not be started");
        return false;
    }
    return true;
}

} // namespace quorvelle
