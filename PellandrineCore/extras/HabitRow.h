#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

namespace pellandrine::HabitRow {

// The last seven days ending with the day of `now`, oldest first: "●" for a day in `days`, "○"
// for one that is not, with nothing between them. Keys that name no day match none of the seven.
[[nodiscard]] QString weekMarks(const QSet<QString>& days, const QDateTime& now, const QTimeZone& zone);

// "1 day", otherwise the number and " days" ("0 days", "12 days").
[[nodiscard]] QString streakText(qint64 days);

// The second line of a habit's row: the week's marks, three spaces, the current streak, " in a row
// · best " and the longest run ever: "○●●○●●●   3 days in a row · best 5".
[[nodiscard]] QString detail(const QSet<QString>& days, const QDateTime& now, const QTimeZone& zone);

} // namespace pellandrine::HabitRow
