/*
 * Checks the hub that joins the alarm, the reminders, the quick timer and the second city to the
 * bar. The alert tests fill the defaults and the set of kinds in the bar, call make() and then
 * start(), and move the fake time on. An alarm or reminder that falls due is held back unless
 * isInBar accepts it. Otherwise the hub asks for a reveal through the peek callback, which the
 * fixture records for comparison.
 */
#include "ExtrasFixture.h"

#include "support/FakeWeatherServices.h"

#include <gtest/gtest.h>

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QUrl>

using extras_tests::ExtrasFixture;
using pellandrine::DockWidget;
using quorvelle::ExtraModels;

namespace {

struct ExtraModelsPeek {
    double seconds;
    bool force;
    friend bool operator==(const ExtraModelsPeek&, const ExtraModelsPeek&) = default;
};

// The hub with the bar's two callbacks recorded: which kinds the active profile holds, and the
// peeks asked for.
struct ExtraModelsFixture : ExtrasFixture {
    // The fakes it works on sit in the base, so they are built before the hub and destroyed after
    // it.
    std::unique_ptr<ExtraModels> extras;
    // Looked up at the moment of the callback, so a test can change it while the hub runs.
    QSet<QString> inBar;
    QList<ExtraModelsPeek> peeks;

    // Called after the test has written its defaults, so the hub is built on them. The callbacks
    // capture this, so the fixture must stay where it is.
    void make()
    {
        extras = hub();
        extras->setIsInBar([this](DockWidget widget) { return inBar.contains(widget.rawValue()); });
        extras->setPeek([this](double seconds, bool force) { peeks.append({seconds, force}); });
    }
};

} // namespace

TEST(ExtraModelsTest, EachEventRevealsTheBarAsLongAndAsForcefullyAsItsRowSays)
{
    ExtraModelsFixture f;
    f.defaults.setBool("alarmOn", true);
    f.defaults.setInteger("alarmMinute", 25);
    f.defaults.setInteger("standUpInterval", 10);
    f.inBar = {QStringLiteral("alarm"), QStringLiteral("eyeBreak"), QStringLiteral("standUp")};
    f.make();
    f.extras->start();
    // Five minutes, ending at 07:05. No timer kind is in inBar, yet its end still reveals the bar.
    f.extras->timer()->start(5);

    f.advanceSeconds(5 * 60);
    EXPECT_EQ(f.peeks, (QList<ExtraModelsPeek>{{10, true}}));
    f.peeks.clear();
    f.advanceSeconds(5 * 60);
    EXPECT_EQ(f.peeks, (QList<ExtraModelsPeek>{{10, false}}));
    f.peeks.clear();
    f.advanceSeconds(10 * 60);
    // 07:20: the stand-up's second and the eye break's first in the same second, each once.
    EXPECT_EQ(f.peeks.size(), 2);
    EXPECT_TRUE(f.peeks.contains(ExtraModelsPeek{22, false}));
    EXPECT_TRUE(f.peeks.contains(ExtraModelsPeek{10, false}));
    f.peeks.clear();
    // Up to 07:25: the hour stays at its default of 7, the minute was set above.
    f.advanceSeconds(5 * 60);
    EXPECT_EQ(f.peeks, (QList<ExtraModelsPeek>{{60, true}}));
    EXPECT_TRUE(f.extras->alarm()->isRinging());
}

TEST(ExtraModelsTest, NothingAlertsForAWidgetThatIsNotInTheActiveProfileAtThatMoment)
{
    ExtraModelsFixture f;
    f.defaults.setBool("alarmOn", true);
    f.make();
    f.extras->start();
    f.advanceSeconds(45 * 60);
    EXPECT_TRUE(f.peeks.isEmpty());
    EXPECT_TRUE(f.sounds.played.isEmpty());
    EXPECT_TRUE(f.sounds.looped.isEmpty());
    EXPECT_FALSE(f.extras->alarm()->isRinging());
    EXPECT_FALSE(f.extras->standUp()->isDue());
    // The profile changes; the hub is not told, the next due moment alerts.
    f.inBar.insert(QStringLiteral("standUp"));
    f.advanceSeconds(45 * 60);
    EXPECT_EQ(f.peeks, (QList<ExtraModelsPeek>{{10, false}}));
    EXPECT_TRUE(f.extras->standUp()->isDue());
}

TEST(ExtraModelsTest, BeforeStartNothingIsArmedAndStartRunsOnce)
{
    ExtraModelsFixture f;
    f.defaults.setBool("alarmOn", true);
    f.make();
    EXPECT_FALSE(f.extras->alarm()->isArmed());
    EXPECT_FALSE(f.extras->eyeBreak()->isWaiting());
    EXPECT_FALSE(f.extras->standUp()->isWaiting());
    f.extras->start();
    const int starts = f.wakeTimers.starts;
    EXPECT_TRUE(f.extras->alarm()->isArmed());
    EXPECT_TRUE(f.extras->eyeBreak()->isWaiting());
    f.extras->start();
    // A second start() must not arm the wake timers again, or one due moment could alert twice.
    EXPECT_EQ(f.wakeTimers.starts, starts);
}

TEST(ExtraModelsTest, TheSecondCityIsMadeAtItsFirstReadAndKept)
{
    ExtraModelsFixture f;
    // Nothing listens there: no transfer leaves the machine.
    testing_support::pointWeatherServices(f.defaults, QUrl(QStringLiteral("http://127.0.0.1:9")));
    f.make();
    // Asked before the first secondCity(), as that call makes the model.
    EXPECT_FALSE(f.extras->hasSecondCity());
    quorvelle::WeatherModel* first = f.extras->secondCity();
    EXPECT_EQ(f.extras->secondCity(), first);
    EXPECT_EQ(first->place().name, QStringLiteral("New York"));
}
