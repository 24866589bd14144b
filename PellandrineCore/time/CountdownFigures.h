#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QtGlobal>

namespace pellandrine::CountdownFigures {

// Seconds from `now` to `target`, never below 0: a target that has passed, or none (an invalid
// date), leaves nothing to wait.
[[nodiscard]] double remaining(const QDateTime& target, const QDateTime& now);

// `part` of `whole` held to 0…1; nothing of nothing (a zero or negative whole, not a number) is 0.
[[nodiscard]] double fraction(double part, double whole);

// How much of a wait of `intervalMinutes` has passed with `remaining` seconds left, 0…1; 0 while
// the reminder is off.
[[nodiscard]] double waitingFraction(double remaining, qint64 intervalMinutes, bool isOn);

// Whole seconds left, rounded up: a countdown shows its first number for the whole first second
// and 1 in its last. Never below 0.
[[nodiscard]] qint64 wholeSecondsUp(double seconds);

// Whole minutes left, rounded up: 61 s is 2, 60 s is 1, 0 s is 0. Never below 0.
[[nodiscard]] qint64 wholeMinutesUp(double seconds);

} // namespace pellandrine::CountdownFigures
