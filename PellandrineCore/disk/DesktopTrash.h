#pragma once

#include "HeldPath.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace pellandrine {

// The desktop's Trash (freedesktop.org): the home Trash under the data folder, or on another file
// system the Trash at the top of that volume ($top/.Trash/$uid when the administrator made a
// sticky .Trash there, else $top/.Trash-$uid). The item is renamed from the folder it was reached
// through into a Trash on its own file system, so nothing is copied and no path is looked up again.
namespace DesktopTrash {

// Moves the held item to the Trash with its restore information; false when it could not (no
// Trash on its file system, no room for the information, the item is gone or in use).
[[nodiscard]] bool move(const HeldPath& item, const QString& dataHome, const QDateTime& now);

} // namespace DesktopTrash

} // namespace pellandrine
