#pragma once

#include <QtCore/QLocale>
#include <QtCore/QString>

namespace testing_support {

// The locales the views' times, dates and counts are read in: the C locale of containers and
// minimal installs, US English (a 12-hour clock, the month first), British English (24 hours, the
// day first) and German (its own separators and grouping). Each row holds, written out by hand,
// what a person of that locale reads (spaces made plain, see plainSpaces); the application takes its locale from QLocale's default, so
// no system locale has to be installed.
struct TextLocale {
    const char* name;
    // 07:30 and 19:45 as a time of day.
    const char* morning;
    const char* evening;
    // 18:00, the hour of Buddy's day summary.
    const char* summary;
    // 2030-01-01 00:00 and 2031-06-21 18:30 as a date with its time.
    const char* newYear2030;
    const char* midsummer2031;
    // 1234 as a count.
    const char* thousands;
};

inline constexpr TextLocale kTextLocales[] = {
    {"C", "07:30", "19:45", "18:00", "1/1/2030, 00:00", "6/21/2031, 18:30", "1234"},
    {"en_US", "7:30 AM", "7:45 PM", "6:00 PM", "1/1/2030, 12:00 AM", "6/21/2031, 6:30 PM", "1,234"},
    {"en_GB", "07:30", "19:45", "18:00", "01/01/2030, 00:00", "21/06/2031, 18:30", "1,234"},
    {"de_DE", "07:30", "19:45", "18:00", "1.1.2030, 00:00", "21.6.2031, 18:30", "1.234"},
};

// Makes `name` the application's locale for the life of the object.
class DefaultLocale {
public:
    explicit DefaultLocale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale m_previous;
};

} // namespace testing_support
