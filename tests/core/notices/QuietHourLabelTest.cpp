#include <PellandrineCore/notices/QuietHours.h>

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(QuietHourLabelTest, EachLocaleTellsTheHourItsOwnWay)
{
    const QDate day(2026, 12, 13);
    const QTimeZone berlin("Europe/Berlin");
    const struct {
        const char* locale;
        qint64 hour;
        const char* label;
    } table[] = {
        {"de_DE", 0, "00:00"},
        {"de_DE", 22, "22:00"},
        {"de_DE", 23, "23:00"},
        {"en_US", 0, "12:00\u202fAM"},
        {"en_US", 8, "8:00\u202fAM"},
        {"en_US", 22, "10:00\u202fPM"},
        // Values the pickers do not offer, as a hand-edited settings file may hold.
        {"de_DE", 25, "25:00"},
        {"en_US", -1, "-1:00"},
        {"en_US", 24, "24:00"},
    };
    for (const auto& row : table) {
        const QString label = QuietHours::hourLabel(row.hour, day, berlin, QLocale(QString::fromLatin1(row.locale)));
        // Some locale data separate the time from AM/PM by a plain space, newer by a narrow one.
        QString expected = QString::fromUtf8(row.label);
        if (!label.contains(QChar(0x202f)))
            expected.replace(QChar(0x202f), QLatin1Char(' '));
        EXPECT_EQ(label, expected) << row.locale << " " << row.hour;
    }
}

TEST(QuietHourLabelTest, AnHourTheClocksSkipShowsTheTimeTheyJumpTo)
{
    const QTimeZone berlin("Europe/Berlin");
    const QLocale german(QStringLiteral("de_DE"));
    // On 29 March 2026 Berlin's clocks go from 02:00 straight to 03:00.
    EXPECT_EQ(QuietHours::hourLabel(2, QDate(2026, 3, 29), berlin, german), QStringLiteral("03:00"));
    EXPECT_EQ(QuietHours::hourLabel(3, QDate(2026, 3, 29), berlin, german), QStringLiteral("03:00"));
    // The hour that occurs twice in October is told once, as itself.
    EXPECT_EQ(QuietHours::hourLabel(2, QDate(2026, 10, 25), berlin, german), QStringLiteral("02:00"));
    // Without a day or zone to place it in, the plain form.
    EXPECT_EQ(QuietHours::hourLabel(7, QDate(), berlin, german), QStringLiteral("7:00"));
}

} // namespace
