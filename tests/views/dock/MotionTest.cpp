#include "support/ManualAnimationDriver.h"
#include "support/ViewHarness.h"

#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using testing_support::ManualAnimationDriver;
using testing_support::ViewHarness;

namespace {

struct SpringCase {
    const char* name;
    double response;
    double dampingFraction;
};

// The step response of a unit-mass spring with this response and damping fraction, from 0 to 1.
double physical(const SpringCase& s, double t)
{
    const double w = 2 * M_PI / s.response;
    const double z = s.dampingFraction;
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        return 1 - std::exp(-z * w * t) * (std::cos(wd * t) + z * w / wd * std::sin(wd * t));
    }
    return 1 - (1 + w * t) * std::exp(-w * t);
}

double physicalPeak(const SpringCase& s)
{
    const double z = s.dampingFraction;
    return z < 1 ? 1 + std::exp(-z * M_PI / std::sqrt(1 - z * z)) : 1.0;
}

class MotionSprings : public testing::TestWithParam<SpringCase> { };

// Qt Quick's SpringAnimation steps its own integrator; Motion's parameters must make it move like the
// physical spring: the same curve (within the integrator's half-frame lead), the same overshoot, and
// at rest on the target.
TEST_P(MotionSprings, MoveLikeThePhysicalSpring)
{
    const SpringCase& spring = GetParam();
    ViewHarness harness;
    ManualAnimationDriver driver;
    QQuickItem* item = harness.load(QStringLiteral("Item { property real v: 0\n"
                                                   "Behavior on v { SpringAnimation { spring: Motion.%1.spring; "
                                                   "damping: Motion.%1.damping; epsilon: Motion.%1.epsilon } } }")
                                        .arg(spring.name));
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();

    item->setProperty("v", 1.0);
    std::vector<double> values;
    for (int frame = 1; frame <= 150; ++frame) {
        driver.step(16);
        values.push_back(item->property("v").toDouble());
    }
    // Which frame Qt starts the animation on is its own business: align the curve on the start
    // (give or take a frame), then compare it with the physical one, half a frame ahead as the
    // integrator is.
    double worst = 1;
    for (int lead = -1; lead <= 1; ++lead) {
        double error = 0;
        for (std::size_t i = 2; i < values.size(); ++i)
            error = std::max(error, std::abs(values[i] - physical(spring, (double(i) + 1 + lead) * 0.016 + 0.008)));
        worst = std::min(worst, error);
    }
    const double peak = *std::max_element(values.begin(), values.end());
    EXPECT_LT(worst, 0.025);
    EXPECT_NEAR(peak, physicalPeak(spring), 0.003);
    EXPECT_EQ(item->property("v").toDouble(), 1.0);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    delete item;
}

INSTANTIATE_TEST_SUITE_P(Motion, MotionSprings,
    testing::Values(SpringCase { "show", 0.44, 0.86 }, SpringCase { "hide", 0.30, 1.0 },
        SpringCase { "content", 0.36, 0.90 }, SpringCase { "snappy", 0.32, 0.84 }, SpringCase { "quick", 0.22, 0.82 },
        SpringCase { "press", 0.22, 0.55 }),
    [](const testing::TestParamInfo<SpringCase>& info) { return info.param.name; });

} // namespace
