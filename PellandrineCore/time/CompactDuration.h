#pragma once

#include <QtCore/QString>

namespace pellandrine {

// Seconds as a short text of whole minutes: "59m" under an hour, "1h 30m" under a day, "1d 0h"
// from a day on (minutes dropped). Seconds are never shown. A negative duration (a clock set back)
// gives its negative minutes ("-1m"); one that is not finite or beyond 64-bit minutes is held at
// the limit instead of overflowing (NaN counts as 0).
[[nodiscard]] QString compactDuration(double seconds);

} // namespace pellandrine
