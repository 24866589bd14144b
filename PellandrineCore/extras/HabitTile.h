#pragma once

#include "Habit.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

namespace pellandrine::HabitTile {

// What a habit's circle shows: the first user-perceived character of its name, kept as it is when
// it is presented as an emoji and upper-cased otherwise; "?" for an empty name.
[[nodiscard]] QString mark(const QString& name);

// The tile's width in points for `count` habits: room for a circle of 30 each plus the padding,
// never narrower than 140.
[[nodiscard]] int width(qsizetype count);

// The longest current streak among the habits as of `today`; 0 without habits.
[[nodiscard]] qint64 bestStreak(const QList<Habit>& habits, const QDateTime& today, const QTimeZone& zone);

} // namespace pellandrine::HabitTile
