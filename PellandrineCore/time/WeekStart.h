#pragma once

#include <QtCore/QDate>
#include <QtCore/QList>

namespace pellandrine {

// The first day of the week that holds `day`, for a calendar whose weeks begin on `firstDay`.
[[nodiscard]] QDate weekStart(QDate day, Qt::DayOfWeek firstDay);
// The seven days of that week, from its first day on.
[[nodiscard]] QList<QDate> weekDays(QDate day, Qt::DayOfWeek firstDay);

} // namespace pellandrine
