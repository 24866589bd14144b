#pragma once

#include <QtCore/QString>

namespace pellandrine::TimerText {

// A countdown as minutes and seconds: whole minutes not carried into hours ("90:00"), seconds as two
// digits, rounded to the nearest whole second ("4:59", "0:00"). Below zero or not a number reads 0:00.
[[nodiscard]] QString minutesSeconds(double seconds);

// The same, with the seconds rounded up ("4:59" until 4:58 is reached, "0:01" in the last second):
// a countdown that reads 0:00 only once it is over.
[[nodiscard]] QString minutesSecondsUp(double seconds);

// A stopwatch reading: "m:ss.t" for the first hour ("0:59.9"), "h:mm:ss" after it ("1:00:00"), both
// truncated, never rounded up. The stopwatch never goes below zero, so nor does its text.
[[nodiscard]] QString stopwatchElapsed(double seconds);

} // namespace pellandrine::TimerText
