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

// The window's card after a move: "Ready to free <moved size>", or "Nothing was moved".
[[nodiscard]] QString cardTitle(const DiskAdvice::TrashReport& report);
// How to finish or undo the move, or that nothing could be moved.
[[nodiscard]] QString cardMessage(const DiskAdvice::TrashReport& report);
// "<n> items stayed: in use or protected." when some moved and some stayed; empty otherwise
// (when nothing moved, the message says it all).
[[nodiscard]] QString cardStayed(const DiskAdvice::TrashReport& report);

} // namespace DiskTrashText

} // namespace pellandrine
