#pragma once

#include <QtCore/QtGlobal>

namespace pellandrine::Tally {

// One less, never below 0: a count already below 0 (set from outside) becomes 0.
[[nodiscard]] qint64 minusOne(qint64 count);
// One more; the largest count stays where it is rather than wrapping round.
[[nodiscard]] qint64 plusOne(qint64 count);

} // namespace pellandrine::Tally
