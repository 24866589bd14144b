#pragma once

#include "DiskAdvice.h"

#include <QtCore/QString>

namespace pellandrine {

// What the user is told after a move to the Trash.
namespace DiskTrashText {

// "Moved <size> to the Trash", or "Nothing was moved".
[[nodiscard]] QString title(const DiskAdvice::TrashReport& report);
// How many items stayed, how to undo the move, or that nothing could be moved.
[[nodiscard]] QString message(const DiskAdvice::TrashReport& report);

} // namespace DiskTrashText

} // namespace pellandrine
