#include <PellandrineCore/notices/QuietHours.h>

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// The app's short time is handed in; this one writes the moment it was given in its own zone.
QString quietHourTime(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("HH:mm"));
}

TEST(QuietHourLabelTest, EachHourIsThatMomentOfTheDayAsTheShortTimeWritesIt)
{
    const QDate day(2026, 12, 13);
    const QTimeZone berlin("Europe/Berlin");
    const struct {
        qint64 hour;
        const char* label;
    } table[] = {
        {0, "00:00"},
        {8, "08:00"},
        {23, "23:00"},
        // Values the pickers do not offer, as a hand-edited settings file may hold.
        {25, "25:00"},
        {-1, "-1:00"},
        {24, "24:00"},
    };
    for (const auto& row : table)
        EXPECT_EQ(QuietHours::hourLabel(row.hour, day, berlin, quietHourTime), QString::fromUtf8(row.label)) << row.hour;
    QDateTime given;
    (void)QuietHours::hourLabel(22, day, berlin, [&](const QDateTime& moment) {
        given = moment;
        return QString();
    });
    EXPECT_EQ(given, QDateTime(day, QTime(22, 0), berlin));
}

TEST(QuietHourLabelTest, AnHourTheClocksSkipShowsTheTimeTheyJumpTo)
{
    const QTimeZone berlin("Europe/Berlin");
    // On 29 March 2026 Berlin's clocks go from 02:00 straight to 03:00.
    EXPECT_EQ(QuietHours::hourLabel(2, QDate(2026, 3, 29), berlin, quietHourTime), QStringLiteral("03:00"));
    EXPECT_EQ(QuietHours::hourLabel(3, QDate(2026, 3, 29), berlin, quietHourTime), QStringLiteral("03:00"));
    // The hour that occurs twice in October is told once, as itself.
    EXPECT_EQ(QuietHours::hourLabel(2, QDate(2026, 10, 25), berlin, quietHourTime), QStringLiteral("02:00"));
    // Without a day or zone to place it in, the plain form.
    EXPECT_EQ(QuietHours::hourLabel(7, QDate(), berlin, quietHourTime), QStringLiteral("7:00"));
}

} // namespace
