#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace quorvelle {

// Starts the application of a desktop entry with "gio launch", found in `searchPath`, as a detached
// child with an argument list; gio follows the entry's Exec line, its field codes and its D-Bus
// activation. False, with the reason in `error`, when gio is missing or cannot be started.
bool gioLaunch(const QStringList& searchPath, const QString& entryPath, QString* error);

} // namespace quorvelle
