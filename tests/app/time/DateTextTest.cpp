#include "time/DateText.h"

#include <QtCore/QThreadPool>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace quorvelle;

namespace {

// Thursday 10 December 2026, 19:04:30 UTC.
const QDateTime evening(QDate(2026, 12, 10), QTime(19, 4, 30), QTimeZone::utc());

// The locale orders the fields and writes the figures; the names in them are English, as every
// text around them is.
TEST(DateText, FieldsInTheLocalesOrderAndHourCycle)
{
    struct Case {
        QLocale locale;
        const char* skeleton;
        const char* text;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale german(QLocale::German, QLocale::Germany);
    const Case cases[] = {
        {us, "EEEE", "Thursday"},
        {us, "EEE", "Thu"},
        {us, "jm", "7:04\u202FPM"},
        {us, "MMMMd", "December 10"},
        {us, "d", "10"},
        {us, "MMMM", "December"},
        {us, "y", "2026"},
        {british, "jm", "19:04"},
        {british, "MMMMd", "10 December"},
        {german, "EEEE", "Thursday"},
        {german, "jm", "19:04"},
        {german, "MMMMd", "10. December"},
        {german, "EEEMMMd", "Thu, 10. Dec"},
        {QLocale(QLocale::French, QLocale::France), "EEE", "Thu"},
        {QLocale(QLocale::French, QLocale::France), "MMMMd", "10 December"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "EEE", "Thu"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "jm", "19:04"},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), "jm", "PM 7:04"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateText::format(evening, QString::fromLatin1(c.skeleton), c.locale, "UTC"), QString::fromUtf8(c.text))
            << c.locale.name().toStdString() << " " << c.skeleton;
}

TEST(DateText, TheTimeZoneGivesTheFields)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(DateText::format(evening, "EEEE", us, "Asia/Tokyo"), "Friday");
    EXPECT_EQ(DateText::format(evening, "jm", us, "Asia/Tokyo"), "4:04\u202FAM");
    EXPECT_EQ(DateText::format(QDateTime(), "jm", us, "UTC"), QString());
}

// Start-up reads the user's locale on a pool thread while the first tiles may already ask for texts
// in it: both share the locale's generator, and neither waits for nor spoils the other.
TEST(DateText, AFirstTextWhileTheLocaleIsPreparedOnAnotherThread)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DateText::prepare();
    EXPECT_EQ(DateText::format(evening, "EEEE", QLocale(), "UTC"), "Thursday");
    EXPECT_EQ(DateText::format(evening, "jm", QLocale(), "UTC"), "19:04");
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(DateText::format(evening, "MMMMd", QLocale(), "UTC"), "10. December");
    QLocale::setDefault(before);
}

// A forecast's place comes with an offset only; Qt names such a zone "UTC-05:00", which must not
// be read as UTC.
TEST(DateText, AZoneOfAFixedOffsetKeepsItsOffset)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    struct Case {
        int offset;
        const char* time;
        const char* weekday;
    };
    const Case cases[] = {{-18000, "14:04", "Thu"}, {19800, "00:34", "Fri"}, {0, "19:04", "Thu"}, {-36000, "09:04", "Thu"}};
    for (const Case& c : cases) {
        const QByteArray zone = QTimeZone(c.offset).id();
        EXPECT_EQ(DateText::format(evening, "jm", british, zone), QString::fromLatin1(c.time)) << zone.constData();
        EXPECT_EQ(DateText::format(evening, "EEE", british, zone), QString::fromLatin1(c.weekday)) << zone.constData();
    }
    // A name neither knows stays as ICU takes it.
    EXPECT_EQ(DateText::format(evening, "jm", british, "Nowhere/Atlantis"), QStringLiteral("19:04"));
}

TEST(DateText, HandsAndCapitals)
{
    const DateText text;
    const QVariantMap angles = text.handAngles(QDateTime(QDate(2026, 12, 10), QTime(15, 30, 45)));
    EXPECT_DOUBLE_EQ(angles.value("hour").toDouble(), 105.375);
    EXPECT_DOUBLE_EQ(angles.value("minute").toDouble(), 184.5);
    EXPECT_DOUBLE_EQ(angles.value("second").toDouble(), 270);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(text.upper(QStringLiteral("thursday")), QStringLiteral("THURSDAY"));
    QLocale::setDefault(before);
}

} // namespace
