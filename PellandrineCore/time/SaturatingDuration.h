#pragma once

#include <QtCore/QtGlobal>

namespace pellandrine::SaturatingDuration {

// Lengths the user writes in minutes (by hand in the settings file too) become seconds here and
// nowhere else: a product that does not fit is held at the limit instead of overflowing.
[[nodiscard]] qint64 secondsOfMinutes(qint64 minutes);

// Seconds as whole milliseconds for a wait or a moment from now, truncated toward zero and held
// within ±2^62 ms (about 146 million years), so that adding it to any date of this era stays a
// valid date. A NaN gives 0.
[[nodiscard]] qint64 millisecondsOf(double seconds);

} // namespace pellandrine::SaturatingDuration
