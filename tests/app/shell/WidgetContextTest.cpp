#include "shell/WidgetContext.h"

#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "dock/AppModel.h"
#include "dock/TileViews.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::DockWidget;

namespace {

class WidgetContextTest : public testing::Test {
protected:
    WidgetContextTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services { *p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem });
        context = std::make_unique<WidgetContext>(*model);
    }

    TempHome home;
    FakePlatform fakes { home };
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
};

TEST_F(WidgetContextTest, ActionsDoNothingUntilInstalledThenReachTheirTargets)
{
    // Not installed: nothing happens, nothing breaks.
    context->showToast("Copied", "", "doc.on.doc");
    context->openSettings("weather", "a0000000-0000-4000-8000-000000000001");

    QStringList calls;
    context->setShowToast([&](const QString& title, const QString& detail, const QString& symbol) {
        calls << "toast " + title + "|" + detail + "|" + symbol;
    });
    context->setOpenClipboard([&] { calls << "clipboard"; });
    context->setAskBuddy([&](const QString& question) { calls << "ask " + question; });
    context->setOpenTranslate([&](const QUuid& id) { calls << "translate " + id.toString(QUuid::WithoutBraces); });
    context->setOpenSettings([&](DockWidget widget, const QUuid& id) {
        calls << "settings " + widget.rawValue() + " " + id.toString(QUuid::WithoutBraces);
    });

    context->showToast("Copied", "", "doc.on.doc");
    context->openClipboard();
    context->askBuddy("what is running?");
    context->openTranslate(QStringLiteral("a0000000-0000-4000-8000-000000000002"));
    context->openSettings("weather", "a0000000-0000-4000-8000-000000000001");
    EXPECT_EQ(calls,
        (QStringList { "toast Copied||doc.on.doc", "clipboard", "ask what is running?",
            "translate a0000000-0000-4000-8000-000000000002",
            "settings weather a0000000-0000-4000-8000-000000000001" }));
}

TEST_F(WidgetContextTest, ViewsAskingWithBadKindsOrIdentifiersAskForNothing)
{
    int settings = 0;
    int translate = 0;
    context->setOpenSettings([&](DockWidget, const QUuid&) { ++settings; });
    context->setOpenTranslate([&](const QUuid&) { ++translate; });
    const QString id = QStringLiteral("a0000000-0000-4000-8000-000000000001");
    context->openSettings("Weather", id);   // not a raw value
    context->openSettings("sundial", id);   // no such kind
    context->openSettings("weather", "");   // a gallery preview has no entry
    context->openSettings("weather", "x");
    context->openTranslate(QString());
    EXPECT_EQ(settings, 0);
    EXPECT_EQ(translate, 0);
}

TEST_F(WidgetContextTest, TileFramesAreKeptAsTheBarDrawsThem)
{
    const QString first = QStringLiteral("a0000000-0000-4000-8000-000000000001");
    const QString second = QStringLiteral("a0000000-0000-4000-8000-000000000002");
    context->recordTileFrames({ { first, QRectF(0, 0, 60, 56) }, { second, QRectF(68, 0, 80, 56) },
                                  { "not an id", QRectF(0, 0, 1, 1) } },
        1);
    ASSERT_EQ(context->tileFrames().size(), 2);
    EXPECT_EQ(context->tileFrames().value(QUuid(second)), QRectF(68, 0, 80, 56));

    // A scaled bar: frames are recorded as drawn, and the next report replaces them all.
    context->recordTileFrames({ { second, QRectF(68, 0, 80, 56) } }, 0.8);
    ASSERT_EQ(context->tileFrames().size(), 1);
    const QRectF drawn = context->tileFrames().value(QUuid(second));
    EXPECT_DOUBLE_EQ(drawn.x(), 52.8);
    EXPECT_DOUBLE_EQ(drawn.width(), 64);
}

TEST_F(WidgetContextTest, BarLimitsTellOnlyOfRealChanges)
{
    BarLimits& limits = context->barLimits();
    EXPECT_EQ(limits.maxLength(), BarLimits::noLimit);
    EXPECT_EQ(limits.fitScale(984, limits.maxLength()), 1);
    QSignalSpy changed(&limits, &BarLimits::maxLengthChanged);
    limits.setMaxLength(800);
    limits.setMaxLength(800);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_DOUBLE_EQ(limits.fitScale(984, limits.maxLength()), 0.8);
    limits.setMaxLength(500);
    EXPECT_DOUBLE_EQ(limits.fitScale(984, limits.maxLength()), 0.6);
}

// Every room's tile declarations as the application makes them: each view and pane a file of the
// module, each model a property of this context, no kind twice. A fault fails naming its kind.
TEST(WidgetContextTileDeclarations, EveryDeclarationHolds)
{
    ASSERT_EQ(TileViews().viewOf(QStringLiteral("weather")), QStringLiteral("weather/qml/TileWeather.qml"))
        << "the rooms' declarations were not made";
    const QStringList faults = TileViews::faults(WidgetContext::staticMetaObject);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(WidgetContextTileDeclarations, AFaultyDeclarationIsNamed)
{
    struct Case {
        const char* what;
        QList<TileDeclaration> declarations;
        QStringList faults;
    };
    const QList<Case> cases {
        { "sound", { { "weather", "weather/qml/TileWeather.qml", "weather calendar?", "weather/qml/WeatherSettingsPane.qml", "weather" } }, {} },
        { "a misspelt model", { { "weather", "weather/qml/TileWeather.qml", "wether" } },
            { "weather: the widget context has no model named wether" } },
        { "a misspelt model that may be missing", { { "sun", "weather/qml/TileSun.qml", "weather calender?" } },
            { "sun: the widget context has no model named calender" } },
        { "a misspelt pane's model", { { "weather", "weather/qml/TileWeather.qml", "", "weather/qml/WeatherSettingsPane.qml", "weathers" } },
            { "weather: the widget context has no model named weathers" } },
        { "a view that is not there", { { "weather", "weather/qml/TileWether.qml", "weather" } },
            { "weather: its view weather/qml/TileWether.qml is no file of the module" } },
        { "a view named from the room", { { "weather", "qml/TileWeather.qml", "weather" } },
            { "weather: its view qml/TileWeather.qml is no file of the module" } },
        { "a pane that is not there", { { "weather", "weather/qml/TileWeather.qml", "", "weather/qml/WeatherPane.qml" } },
            { "weather: its settings pane weather/qml/WeatherPane.qml is no file of the module" } },
        { "a pane's models without a pane", { { "weather", "weather/qml/TileWeather.qml", "", "", "weather" } },
            { "weather: names models for a settings pane it does not have" } },
        { "a kind declared by two rooms",
            { { "sun", "weather/qml/TileSun.qml", "weather" }, { "sun", "clock/qml/TileSun.qml", "" } },
            { "sun: declared twice; the bar keeps whichever room declared it first",
              "sun: its view clock/qml/TileSun.qml is no file of the module" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileViews::faultsIn(c.declarations, WidgetContext::staticMetaObject), c.faults) << c.what;
}

} // namespace
