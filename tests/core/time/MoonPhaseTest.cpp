#include <PellandrineCore/time/MoonPhase.h>

#include "support/TestDates.h"

#include <gtest/gtest.h>

#include <cmath>

using pellandrine::MoonPhase;
using testing_support::utc;

namespace {

double moonPhaseSeconds(const QDateTime& moment)
{
    return double(moment.toMSecsSinceEpoch()) / 1000;
}

} // namespace

TEST(MoonPhaseTest, PhaseMomentsOfKnownNewAndFullMoons)
{
    struct Case {
        const char* name;
        bool full;
        double k;
        double expected; // seconds since 1970
        double tolerance;
    };
    const Case cases[] = {
        {"new moon 0", false, 0, moonPhaseSeconds(utc(2000, 1, 6, 18, 14)), 60},
        {"new moon 300", false, 300, moonPhaseSeconds(utc(2024, 4, 8, 18, 21)), 60},
        {"full moon 300.5", true, 300.5, moonPhaseSeconds(utc(2024, 4, 23, 23, 49)), 60},
        // The worked example of 1977 February 18 before its planetary terms: JDE 2443192.65186.
        {"new moon -283", false, -283, (2443192.65186 - 2440587.5) * 86400 - 69, 5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MoonPhase::phaseMoment(c.full, c.k), c.expected, c.tolerance) << c.name;
}

TEST(MoonPhaseTest, FractionNameAndLightThroughTheCycle)
{
    const double newMoon = MoonPhase::phaseMoment(false, 300);
    const double fullMoon = MoonPhase::phaseMoment(true, 300.5);
    const auto at = [](double seconds) {
        return MoonPhase::at(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000)), QTimeZone::utc()));
    };
    EXPECT_NEAR(at(newMoon).fraction, 0, 1e-6);
    EXPECT_EQ(at(newMoon).name(), "New Moon");
    EXPECT_NEAR(at(fullMoon).fraction, 0.5, 1e-6);
    EXPECT_EQ(at(fullMoon).name(), "Full Moon");
    EXPECT_NEAR(at(fullMoon).illumination(), 1, 1e-9);
    // At the full moon itself the next one is the following lunation's.
    EXPECT_NEAR(MoonPhase::nextFullMoon(fullMoon + 0.001) - fullMoon, 29.5 * 86400, 0.6 * 86400);
    EXPECT_DOUBLE_EQ(MoonPhase::nextFullMoon(newMoon), fullMoon);
    EXPECT_DOUBLE_EQ(MoonPhase::nextNewMoon(fullMoon), MoonPhase::phaseMoment(false, 301));

    const MoonPhase march = MoonPhase::at(utc(2026, 3, 15, 12, 0));
    EXPECT_NEAR(march.fraction, 0.886, 0.002);
    EXPECT_EQ(march.name(), "Waning Crescent");
    EXPECT_EQ(std::lround(march.illumination() * 100), 12);
    EXPECT_FALSE(march.isWaxing());

    // Far from the epoch the method still gives a lunation and a fraction within the cycle.
    for (const QDateTime& far : {utc(1900, 6, 1, 0, 0), utc(2200, 6, 1, 0, 0)}) {
        const double t = moonPhaseSeconds(far);
        const qint64 k = MoonPhase::lunation(t);
        EXPECT_LE(MoonPhase::phaseMoment(false, double(k)), t);
        EXPECT_GT(MoonPhase::phaseMoment(false, double(k + 1)), t);
        const double fraction = MoonPhase::at(far).fraction;
        EXPECT_TRUE(fraction >= 0 && fraction <= 1) << fraction;
    }
}

TEST(MoonPhaseTest, NamesByTheNearestEighth)
{
    struct Case {
        double fraction;
        const char* name;
    };
    const Case cases[] = {
        {0, "New Moon"},          {1.0 / 16 - 1e-9, "New Moon"},   {1.0 / 16, "Waxing Crescent"},
        {0.25, "First Quarter"},  {0.4, "Waxing Gibbous"},         {0.5, "Full Moon"},
        {0.6, "Waning Gibbous"},  {0.75, "Last Quarter"},          {0.9, "Waning Crescent"},
        {15.0 / 16, "New Moon"},  {1, "New Moon"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoonPhase{c.fraction}.name(), c.name) << c.fraction;
}

TEST(MoonPhaseTest, LitOutlineFollowsThePhase)
{
    const QRectF disc(0, 0, 36, 36);
    struct Case {
        double fraction;
        double leftmost;  // of all points
        double rightmost;
    };
    const Case cases[] = {
        {0.5, 0, 36},      // the whole disc
        {0.25, 18, 36},    // the right half
        {0.75, 0, 18},     // the left half
        {0.6, 0, 18 - 18 * std::cos(2 * M_PI * 0.6)}, // gibbous, reaching right of the centre line
        {0.9, 0, 18},                                 // a crescent on the left
        {0, 18, 36},
    };
    for (const Case& c : cases) {
        const QList<QPointF> points = MoonPhase::litOutline(c.fraction, disc);
        ASSERT_EQ(points.size(), 98);
        EXPECT_NEAR(points.first().y(), 0, 1e-9);
        EXPECT_NEAR(points[48].y(), 36, 1e-9);
        EXPECT_NEAR(points.last().y(), 0, 1e-9);
        double left = 1e9;
        double right = -1e9;
        for (const QPointF& p : points) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
        }
        EXPECT_NEAR(left, c.leftmost, 1e-9) << c.fraction;
        EXPECT_NEAR(right, c.rightmost, 1e-9) << c.fraction;
    }
    // Waning at 0.9: a thin crescent on the left, its terminator at the middle row left of centre.
    const QList<QPointF> thin = MoonPhase::litOutline(0.9, disc);
    EXPECT_NEAR(thin[24].x(), 0, 1e-9);
    EXPECT_NEAR(thin[49 + 24].x(), 18 - 18 * std::cos(2 * M_PI * 0.9), 1e-9);
    EXPECT_LT(thin[49 + 24].x(), 18);
    // At 0.6 the terminator bulges right of the centre line, so more than half is lit.
    EXPECT_GT(MoonPhase::litOutline(0.6, disc)[49 + 24].x(), 18);
}
