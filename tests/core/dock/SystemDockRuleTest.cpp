#include <PellandrineCore/dock/SystemDockRule.h>

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using pellandrine::SystemDockRule;

namespace {

const QDateTime kStart(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc());

QDateTime atSecond(double seconds)
{
    return kStart.addMSecs(qint64(seconds * 1000 + 0.5));
}

// Feeds the rule one pointer height every 1/30 s over [from, to) and counts the changes it reports.
struct Sampler {
    SystemDockRule rule;
    int shows = 0;
    int hides = 0;
    double hiddenAt = -1;

    void hold(double height, double from, double to)
    {
        for (int frame = 0; from + frame / 30.0 < to - 1e-9; ++frame) {
            const double t = from + frame / 30.0;
            if (rule.update(height, atSecond(t))) {
                (rule.isShowing ? shows : hides)++;
                if (!rule.isShowing)
                    hiddenAt = t;
            }
        }
    }
};

TEST(SystemDockRule, ShowsWithin2PointsOfTheBottom)
{
    struct Case {
        double height;
        bool showing;
    };
    for (const Case c : { Case { 0, true }, Case { 2.0, true }, Case { 2.0001, false }, Case { 50, false } }) {
        SystemDockRule rule;
        EXPECT_EQ(rule.update(c.height, kStart), c.showing) << c.height;
        EXPECT_EQ(rule.isShowing, c.showing) << c.height;
    }
}

TEST(SystemDockRule, NeverShowsWhileThePointerStaysAbove2Points)
{
    Sampler s;
    for (double height : { 3.0, 50.0, 109.0, 110.0, 300.0, 2000.0 })
        s.hold(height, 0, 2);
    EXPECT_FALSE(s.rule.isShowing);
    EXPECT_EQ(s.shows + s.hides, 0);
}

TEST(SystemDockRule, HidesOnTheFirstSampleMoreThanTheDelayAfterLeaving)
{
    Sampler s;
    s.hold(0, 0, 0.5);
    s.hold(300, 0.5, 2);
    EXPECT_FALSE(s.rule.isShowing);
    EXPECT_EQ(s.shows, 1);
    EXPECT_EQ(s.hides, 1);
    // First sample at 300 is at 0.5 s; the first sample more than 0.45 s later is 30 ms after 0.95.
    EXPECT_NEAR(s.hiddenAt, 0.5 + 14 / 30.0, 1e-9);
}

TEST(SystemDockRule, ASampleInsideTheBandRestartsTheWait)
{
    Sampler s;
    s.hold(1, 0, 0.1);
    s.hold(300, 0.1, 0.4);
    s.hold(50, 0.4, 0.5);
    s.hold(300, 0.5, 2);
    EXPECT_EQ(s.hides, 1);
    EXPECT_NEAR(s.hiddenAt, 0.5 + 14 / 30.0, 1e-9);
}

TEST(SystemDockRule, TheDelayIsStrictlyExceeded)
{
    SystemDockRule rule;
    rule.update(0, atSecond(0));
    EXPECT_FALSE(rule.update(300, atSecond(1)));
    EXPECT_FALSE(rule.update(300, atSecond(1.45)));
    EXPECT_TRUE(rule.isShowing);
    EXPECT_TRUE(rule.update(300, atSecond(1.451)));
    EXPECT_FALSE(rule.isShowing);
    EXPECT_FALSE(rule.leftAt.has_value());
}

TEST(SystemDockRule, TouchingTheBottomAgainWhileShowingChangesNothing)
{
    SystemDockRule rule;
    EXPECT_TRUE(rule.update(0, atSecond(0)));
    EXPECT_FALSE(rule.update(300, atSecond(0.1)));
    EXPECT_FALSE(rule.update(1, atSecond(0.3)));
    EXPECT_FALSE(rule.leftAt.has_value());
    EXPECT_FALSE(rule.update(300, atSecond(0.6)));
    EXPECT_FALSE(rule.update(300, atSecond(1.0)));
    EXPECT_TRUE(rule.update(300, atSecond(1.1)));
}

} // namespace
