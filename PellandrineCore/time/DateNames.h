#pragma once

#include <QtCore/QLocale>

namespace pellandrine {

// The program's texts are English: the names of days, months and day periods in them are English
// whatever the user's locale, which orders the fields and writes the figures around them ("since
// Thu 21:32" under German times, not "since Do. 21:32").
namespace DateNames {

// The locale whose names the texts use.
[[nodiscard]] inline QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace DateNames

} // namespace pellandrine
