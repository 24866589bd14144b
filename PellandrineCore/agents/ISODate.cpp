/*
 * Converts strict ISO timestamps to milliseconds since 1970 UTC with integer arithmetic alone. The
 * byte parser checks the fixed 19-byte date and time, then walks an optional fraction and a
 * mandatory zone with one moving position, and finally combines the day number with the time of
 * day. The text version narrows its input to bytes, uses the same parser and wraps the result in a
 * UTC date.
 */
#include "ISODate.h"

#include <QtCore/QTimeZone>

namespace pellandrine {

namespace {

constexpr qint64 kISODateMSecsPerDay = 86400000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The `count` digits at `at` as a number; false when one is not a digit.
bool digits(QByteArrayView text, qsizetype at, int count, int* out)
{
    // Nothing here checks the length, so the caller must have made sure that `count` bytes exist
    // from `at` on.
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (!isDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    *out = value;
    return true;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the given proleptic Gregorian date.
qint64 daysFromCivil(int year, int month, int day)
{
    // Years are counted from March, which puts the leap day last, so January and February belong
    // to the year before.
    const int y = year - (month <= 2 ? 1 : 0);
    // Subtracting 399 makes the division round down for negative years: -1 falls in era -1 as year
    // 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // Days since 1 March: 0 for 1 March itself, 306 for 1 January. For 1970-01-01 the era is 4 and
    // the day of era 135080, so 584388 + 135080 - 719468 gives 0.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra - 719468;
}

} // namespace

std::optional<qint64> ISODate::parseMSecs(QByteArrayView text)
{
    // "YYYY-MM-DDTHH:MM:SS" is 19 bytes; a zone designator follows at least.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':')
        return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(text, 0, 4, &year) || !digits(text, 5, 2, &month) || !digits(text, 8, 2, &day)
        || !digits(text, 11, 2, &hour) || !digits(text, 14, 2, &minute) || !digits(text, 17, 2, &second))
        return std::nullopt;
    // The month is tested before daysInMonth uses it as an array index. A leap second written as
    // 60 is refused.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59
        || second > 59)
        return std::nullopt;

    qsizetype at = 19;
    int milliseconds = 0;
    if (text[at] == '.') {
        ++at;
        const qsizetype first = at;
        while (at < text.size() && isDigit(text[at])) {
            // Digits after the third are checked but not used: ".123456" gives 123, and ".5" is
            // padded below to 500.
            if (at - first < 3)
                milliseconds = milliseconds * 10 + (text[at] - '0');
            ++at;
        }
        const qsizetype count = at - first;
        if (count == 0 || count > 9)
            return std::nullopt;
        for (qsizetype i = count; i < 3; ++i)
            milliseconds *= 10;
    }

    int offsetMinutes = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int offsetHours = 0, offsetMins = 0;
        if (text.size() - at < 6 || text[at + 3] != ':' || !digits(text, at + 1, 2, &offsetHours)
            || !digits(text, at + 4, 2, &offsetMins) || offsetHours > 23 || offsetMins > 59)
            return std::nullopt;
        // Reads the sign at `at`, so it has to come before the position moves on.
        offsetMinutes = (offsetHours * 60 + offsetMins) * (text[at] == '-' ? -1 : 1);
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;

    // Local time minus offset is UTC: 10:15:30+02:00 becomes 29730 seconds, or 08:15:30. A
    // negative result, such as -5400 for 00:30:00+02:00, correctly lands on the previous day.
    const qint64 seconds = qint64(hour) * 3600 + minute * 60 + second - qint64(offsetMinutes) * 60;
    return daysFromCivil(year, month, day) * kISODateMSecsPerDay + seconds * 1000 + milliseconds;
}

std::optional<QDateTime> ISODate::parse(QStringView text)
{
    // The accepted forms are ASCII; anything else cannot be one of them.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    // Checked before narrowing, because a cut-down wide character could otherwise pass for a
    // digit.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7f)
            return std::nullopt;
        bytes[i] = char(c);
    }
    const std::optional<qint64> msecs = parseMSecs(bytes);
    if (!msecs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*msecs, QTimeZone::utc());
}

} // namespace pellandrine
