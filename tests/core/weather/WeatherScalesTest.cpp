/*
 * Checks the scales that turn weather figures into levels, labels, short texts and symbol names,
 * mostly through tables of values on both sides of a boundary. The rain tests share a fixture with
 * a fixed current time, from which slots and chances are placed by offsets in seconds. RainSoon
 * first has to decide which slots still matter in the window, and the summary's wording follows
 * from them. Chances come into play in the cases where the remaining slots are dry.
 */
#include <PellandrineCore/weather/AirQualityScale.h>
#include <PellandrineCore/weather/RainSoon.h>
#include <PellandrineCore/weather/WeatherSymbol.h>

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pellandrine;

namespace {

// A reading equal to a bound stays in the lower level: 50 is still level 0, and 50.5 is already
// level 1. NaN lands in the last level instead of looking like good air.
TEST(AirQualityScaleTest, LevelsIncludeTheirUpperBound)
{
    struct Case {
        AirQualityScale scale;
        double reading;
        int level;
        const char* label;
    };
    const Case cases[] = {
        {AirQualityScale::us, 0, 0, "Good"},
        {AirQualityScale::us, 50, 0, "Good"},
        {AirQualityScale::us, 50.5, 1, "Moderate"},
        {AirQualityScale::us, 150, 2, "Unhealthy for some"},
        {AirQualityScale::us, 200, 3, "Unhealthy"},
        {AirQualityScale::us, 300, 4, "Very unhealthy"},
        {AirQualityScale::us, 301, 5, "Hazardous"},
        {AirQualityScale::us, std::numeric_limits<double>::quiet_NaN(), 5, "Hazardous"},
        {AirQualityScale::european, 20, 0, "Good"},
        {AirQualityScale::european, 20.1, 1, "Fair"},
        {AirQualityScale::european, 60, 2, "Moderate"},
        {AirQualityScale::european, 80, 3, "Poor"},
        {AirQualityScale::european, 100, 4, "Very poor"},
        {AirQualityScale::european, 100.5, 5, "Extremely poor"},
    };
    for (const Case& c : cases) {
        // The computed level goes on to label(), so each row checks both steps together.
        const int level = AirQualityScales::level(c.scale, c.reading);
        EXPECT_EQ(level, c.level) << c.reading;
        EXPECT_EQ(AirQualityScales::label(c.scale, level), QString::fromUtf8(c.label)) << c.reading;
    }
    // Levels outside the range take the nearest end: -1 reads as the first label and 9 as the
    // last.
    EXPECT_EQ(AirQualityScales::label(AirQualityScale::us, -1), "Good");
    EXPECT_EQ(AirQualityScales::label(AirQualityScale::us, 9), "Hazardous");
    // The maximum is the upper bound of the second-to-last level. The last level has no bound, so
    // a reading such as 301 lies beyond it.
    EXPECT_EQ(AirQualityScales::maximum(AirQualityScale::us), 300);
    EXPECT_EQ(AirQualityScales::maximum(AirQualityScale::european), 100);
    EXPECT_EQ(AirQualityScales::shortName(AirQualityScale::european), "EU AQI");
}

TEST(AirQualityScaleTest, OnlyTheExactRawValuesNameAScale)
{
    EXPECT_EQ(AirQualityScales::fromRawValue("us"), AirQualityScale::us);
    EXPECT_EQ(AirQualityScales::fromRawValue("european"), AirQualityScale::european);
    // Matching is case-sensitive and accepts no short forms; other text gives no scale instead of
    // a default.
    for (const char* raw : {"EU", "European", "", "US"})
        EXPECT_EQ(AirQualityScales::fromRawValue(QString::fromLatin1(raw)), std::nullopt) << raw;
}

TEST(UVScaleTest, RoundsHalvesAwayFromZeroBeforeTheCategory)
{
    // The index is rounded first and then classified: 2.49 becomes 2 and is Low, while 2.5 becomes
    // 3 and is Moderate. Likewise 10.49 counts as 10 and 10.5 as 11. A negative index is Low.
    const std::pair<double, const char*> cases[] = {
        {2.49, "Low"}, {2.5, "Moderate"}, {5.49, "Moderate"}, {5.5, "High"}, {7.4, "High"},
        {7.5, "Very high"}, {10.49, "Very high"}, {10.5, "Extreme"}, {-3, "Low"},
    };
    for (const auto& [index, label] : cases)
        EXPECT_EQ(UVScale::label(UVScale::level(index)), QString::fromLatin1(label)) << index;
    // Like the air quality labels, these hold out-of-range levels to the first or last name.
    EXPECT_EQ(UVScale::label(7), "Extreme");
    EXPECT_EQ(UVScale::label(-2), "Low");
}

TEST(RainSoonTest, DurationsGoInStepsOfFiveMinutes)
{
    // Seconds are rounded to the nearest five minutes, with five as the least. 449 s is just under
    // 7.5 minutes and gives 5, 450 s gives 10. 149 s would round to zero and -600 s is negative,
    // yet both show "5 min". 3540 s is 59 minutes, which rounds to 60 and is written "1 h".
    const std::pair<double, const char*> cases[] = {
        {0, "5 min"},    {149, "5 min"},   {449, "5 min"}, {450, "10 min"},        {1500, "25 min"},
        {3540, "1 h"},   {5400, "1 h 30 min"}, {7200, "2 h"}, {-600, "5 min"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(RainSoon::durationText(seconds), QString::fromLatin1(text)) << seconds;
}

class RainSummaryTest : public testing::Test {
protected:
    // A fixed moment keeps the results independent of the clock of the machine running the tests.
    const QDateTime now{QDate(2025, 6, 1), QTime(14, 0), QTimeZone::utc()};

    // Quarter-hour slots starting `firstOffset` seconds from now.
    QList<RainSoon::Slot> quarters(qint64 firstOffset, std::initializer_list<double> millimeters) const
    {
        QList<RainSoon::Slot> list;
        qint64 offset = firstOffset;
        for (double mm : millimeters) {
            list.append({now.addSecs(offset), mm});
            // Slots follow one another without gaps, so a slot's index and firstOffset together
            // give its start.
            offset += RainSoon::kSlotSeconds;
        }
        return list;
    }
    RainSoon::Summary summary(const QList<RainSoon::Slot>& s, const QList<RainSoon::Chance>& chances = {}) const
    {
        return RainSoon::summary(s, chances, now, RainSoon::kWindowSeconds);
    }
};

TEST_F(RainSummaryTest, NamesRainNowAheadOrPossible)
{
    struct Case {
        const char* what;
        QList<RainSoon::Slot> given;
        QList<RainSoon::Chance> chances;
        RainSoon::Summary expected;
    };
    // Even a 95% chance must not hide that there is no current slot, as the first case shows.
    const QList<RainSoon::Chance> high{{now, 95}};
    // Slot amounts are per quarter hour, so they are multiplied by four for the strength: 0.6 is
    // 2.4 mm/h and light, 0.625 is 2.5 and moderate, 1.9 is 7.6 and heavy. In "raining, stops" the
    // dry slot is the fifth: -600 + 4 × 900 = 3000 s, or 50 minutes. In "rain ahead" 0.05 mm does
    // not count as rain, and -300 + 2 × 900 = 1500 s gives 25 minutes. With dry slots, the highest
    // chance is named.
    const Case cases[] = {
        {"every slot over", quarters(-7200, {2, 2, 2}), high, {"No forecast", "Waiting for data", false}},
        {"raining, stops", quarters(-600, {0.3, 0.2, 0.5, 0.4, 0}), {}, {"Raining now", "Stops in 50 min", true}},
        {"raining throughout", quarters(0, {1, 1, 1, 1, 1, 1, 1, 1, 1}), {}, {"Raining now", "For the next 2 h", true}},
        {"rain ahead", quarters(-300, {0.05, 0, 1.0}), {}, {"Rain in 25 min", "Moderate rain", true}},
        {"light", quarters(900, {0.6}), {}, {"Rain in 15 min", "Light rain", true}},
        {"moderate at 2.5/h", quarters(900, {0.625}), {}, {"Rain in 15 min", "Moderate rain", true}},
        {"heavy at 7.6/h", quarters(900, {1.9}), {}, {"Rain in 15 min", "Heavy rain", true}},
        {"dry, chances", quarters(0, {0, 0}), {{now, 20}, {now.addSecs(3600), 40}},
         {"Rain possible", "40% chance in 2 h", false}},
        {"chance at window end", quarters(0, {0}), {{now.addSecs(7200), 90}},
         {"No rain soon", "Dry for the next 2 h", false}},
        {"hour began 59 min ago", quarters(0, {0}), {{now.addSecs(-59 * 60), 60}},
         {"Rain possible", "60% chance in 2 h", false}},
        {"hour began 60 min ago", quarters(0, {0}), {{now.addSecs(-3600), 60}},
         {"No rain soon", "Dry for the next 2 h", false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(summary(c.given, c.chances), c.expected) << c.what;
}

TEST_F(RainSummaryTest, UpcomingKeepsTheSlotInProgressAndOneStartingBeforeTheEnd)
{
    // The slots start at -1000, -100 and 800 s. The first ended 100 s ago and is dropped; the
    // second is still running and comes first in the result.
    const auto all = quarters(-1000, {1, 2, 3});
    const auto kept = RainSoon::upcoming(all, now, RainSoon::kWindowSeconds);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.first().millimeters, 2);
    // The end of the window is exclusive: a slot starting at 7199 s is kept, one starting at 7200
    // s is not.
    const auto late = quarters(7199, {1});
    EXPECT_EQ(RainSoon::upcoming(late, now, RainSoon::kWindowSeconds).size(), 1);
    EXPECT_TRUE(RainSoon::upcoming(quarters(7200, {1}), now, RainSoon::kWindowSeconds).isEmpty());
}

TEST(WeatherSymbolTest, SymbolsAndAnimationKindsOfCodes)
{
    struct Case {
        std::optional<int> code;
        const char* symbol;
        int kind;
    };
    // A missing code and an unknown one share the symbol "cloud.sun" but differ in kind, 0 against
    // 1. Numbers between known codes, such as 4, 68 and 78, count as unknown and are not drawn
    // into a neighbouring group.
    const Case cases[] = {
        {std::nullopt, "cloud.sun", 0}, {0, "sun.max.fill", 0},        {2, "cloud.sun.fill", 1},
        {3, "cloud.fill", 2},           {4, "cloud.sun", 1},           {48, "cloud.fog.fill", 6},
        {56, "cloud.drizzle.fill", 3},  {57, "cloud.drizzle.fill", 3}, {66, "cloud.rain.fill", 3},
        {68, "cloud.sun", 1},           {78, "cloud.sun", 1},          {81, "cloud.rain.fill", 3},
        {86, "cloud.snow.fill", 4},     {96, "cloud.bolt.rain.fill", 5}, {99, "cloud.bolt.rain.fill", 5},
        {100, "cloud.sun", 1},          {-1, "cloud.sun", 1},
    };
    for (const Case& c : cases) {
        // In failure messages -999 stands for a missing code; -1 would be ambiguous because it is
        // a case of its own.
        EXPECT_EQ(WeatherSymbol::symbol(c.code), QString::fromLatin1(c.symbol)) << c.code.value_or(-999);
        EXPECT_EQ(WeatherSymbol::animationKind(c.code), c.kind) << c.code.value_or(-999);
    }
}

TEST(WeatherSymbolTest, TemperaturesRoundHalvesAwayFromZero)
{
    // -0.5 rounds to -1, while -0.4 rounds to zero and must be shown without a minus sign. No
    // value gives a dash.
    const std::pair<std::optional<double>, const char*> cases[] = {
        {21.5, "22°"}, {17.5, "18°"}, {-0.5, "-1°"}, {-0.4, "0°"}, {0.0, "0°"}, {std::nullopt, "—"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(WeatherSymbol::degreesText(value), QString::fromUtf8(text)) << value.value_or(-999);
    EXPECT_EQ(WeatherSymbol::highLowText(17.2, 8.5), QString::fromUtf8("H 17°  L 9°"));
    // Both figures are needed; with one missing the text is empty instead of showing half a range.
    EXPECT_EQ(WeatherSymbol::highLowText(17.2, std::nullopt), QString());
}

} // namespace
