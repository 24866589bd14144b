#include "support/FakePlatform.h"
#include "support/FakeShownWindow.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "dock/Presentation.h"
#include "dock/WidgetContext.h"
#include "dock/WidgetEnvironment.h"
#include "dock/WidgetSettingsState.h"
#include "weather/WeatherModel.h"
#include "weather/WorldClockZones.h"
#include "shell/AppModel.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;
using pellandrine::DockWidget;

namespace {

class WidgetSettingsViewTest : public testing::Test {
protected:
    WidgetSettingsViewTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services { *p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem });
        context = std::make_unique<WidgetContext>(*model);
        presentation.onDismiss = [this] { ++dismissals; };
        view = harness.load("WidgetSettingsView",
            { { "settingsState", QVariant::fromValue(&state) }, { "context", QVariant::fromValue(context.get()) },
                { "presentation", QVariant::fromValue(&presentation) } });
    }
    ~WidgetSettingsViewTest() override
    {
        // A view never rendered belongs to no window.
        if (view && !view->parent())
            delete view;
    }
    void open()
    {
        presentation.present(window, true);
        scheduler.advance(200ms);
    }
    [[nodiscard]] QQuickItem* child(const QString& name) const { return view->findChild<QQuickItem*>(name); }
    [[nodiscard]] QSizeF cardSize() const { return child("card")->size(); }

    TempHome home;
    FakePlatform fakes { home };
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    WidgetSettingsState state;
    FakeScheduler scheduler;
    FakeShownWindow window;
    Presentation presentation { scheduler };
    ViewHarness harness;
    QQuickItem* view = nullptr;
    int dismissals = 0;
};

TEST_F(WidgetSettingsViewTest, TheCardTakesEachKindsHeight)
{
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    open();
    // No kind: the empty card.
    EXPECT_EQ(cardSize(), QSizeF(340, 420));
    EXPECT_FALSE(child("header")->isVisible());

    struct Case {
        DockWidget widget;
        double height;
        const char* title;
    };
    const Case cases[] = { { DockWidget::weather, 330, "Weather" }, { DockWidget::worldClock, 170, "World Clock" },
        { DockWidget::pomodoro, 372, nullptr }, { DockWidget::calculator, 410, nullptr },
        { DockWidget::countdown, 262, nullptr }, { DockWidget::folder, 196, nullptr },
        { DockWidget::password, 200, nullptr }, { DockWidget::clock, 200, nullptr } };
    for (const Case& c : cases) {
        state.setWidget(c.widget);
        EXPECT_EQ(cardSize(), QSizeF(340, c.height)) << c.widget.rawValue().toStdString();
        EXPECT_EQ(WidgetSettingsState::size(c.widget), QSize(340, int(c.height)));
        EXPECT_TRUE(child("header")->isVisible());
        if (c.title) {
            EXPECT_EQ(child("title")->property("text").toString(), c.title);
        }
        // This context has no weather or world-clock model: the header alone, for every kind.
        EXPECT_EQ(view->property("pane").value<QQuickItem*>(), nullptr);
    }
    EXPECT_EQ(WidgetSettingsState::size(std::nullopt), QSize(340, 420));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(WidgetSettingsViewTest, EscapeAndTheCloseButtonDismissOnceEach)
{
    ASSERT_NE(view, nullptr);
    state.setWidget(DockWidget::weather);
    open();
    QTest::qWait(400);
    ASSERT_FALSE(harness.render(view, "widget-settings-weather", QSize(340, 330), "#3a3f4b").isEmpty());
    view->forceActiveFocus();
    QTest::keyClick(view->window(), Qt::Key_Escape);
    EXPECT_EQ(dismissals, 1);
    QQuickItem* close = child("closeButton");
    QTest::mouseClick(view->window(), Qt::LeftButton, {},
        close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
    EXPECT_EQ(dismissals, 2);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(WidgetSettingsViewTest, LiveOnlyWhileShown)
{
    ASSERT_NE(view, nullptr);
    WidgetEnvironmentAttached* environment = WidgetEnvironmentAttached::existing(view);
    ASSERT_NE(environment, nullptr);
    EXPECT_FALSE(environment->widgetsActive());
    open();
    EXPECT_TRUE(environment->widgetsActive());
    presentation.dismiss(window);
    EXPECT_FALSE(environment->widgetsActive());
}

TEST_F(WidgetSettingsViewTest, TheStateTellsOnlyOfAnotherKind)
{
    QSignalSpy changed(&state, &WidgetSettingsState::widgetChanged);
    state.setWidget(DockWidget::water);
    state.setWidget(DockWidget::water);
    state.setWidget(std::nullopt);
    EXPECT_EQ(changed.size(), 2);
}

TEST(StepperRowTest, StepsStayInsideTheRange)
{
    ViewHarness harness;
    struct Case {
        int stored;
        bool minusEnabled;
        bool plusEnabled;
        int afterMinus; // -1: minus asks nothing
        int afterPlus;
    };
    // Range 5 to 90, step 5.
    const Case cases[] = { { 7, true, true, 5, 12 }, { 93, true, false, 88, -1 }, { 3, false, true, -1, 8 },
        { 5, false, true, -1, 10 }, { 90, true, false, 85, -1 } };
    for (const Case& c : cases) {
        std::unique_ptr<QQuickItem> row(harness.load(
            R"(StepperRow { title: "Focus"; from: 5; to: 90; step: 5; unit: "min"; property var asked: [];
                 onChangeRequested: v => asked.push(v) })",
            { { "value", c.stored } }));
        ASSERT_NE(row, nullptr) << harness.messages().join('\n').toStdString();
        QQuickItem* minus = row->findChild<QQuickItem*>("minus");
        QQuickItem* plus = row->findChild<QQuickItem*>("plus");
        EXPECT_EQ(minus->isEnabled(), c.minusEnabled) << c.stored;
        EXPECT_EQ(plus->isEnabled(), c.plusEnabled) << c.stored;
        QMetaObject::invokeMethod(row.get(), "decrease");
        QMetaObject::invokeMethod(row.get(), "increase");
        QVariantList expected;
        if (c.afterMinus >= 0)
            expected << c.afterMinus;
        if (c.afterPlus >= 0)
            expected << c.afterPlus;
        EXPECT_EQ(row->property("asked").toList(), expected) << c.stored;
    }

    // For the eye: a row as a settings pane shows it.
    QQuickItem* sample = harness.load(R"(
Rectangle {
    width: 340; height: 80; color: Qt.rgba(0.06, 0.06, 0.06, 1)
    StepperRow { x: 16; y: 16; width: 308; title: "Focus length"; value: 25; from: 5; to: 90; step: 5; unit: "min" }
})");
    ASSERT_NE(sample, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(sample, "stepper-row", QSize(340, 80)).isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace

TEST(WidgetSettingsPanesTest, KindsWithAPaneShowItUnderTheHeader)
{
    TempHome home;
    FakePlatform fakes { home };
    const Platform& p = fakes.platform;
    AppModel model(AppModel::Services { *p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem });
    WidgetContext context(model);
    context.adoptWeather(std::make_unique<WeatherModel>(
        *p.defaults, *p.clock, *p.scheduler, QString::fromLatin1(WeatherModel::mainPlaceKey), WeatherModel::london()));
    context.adoptWorldClock(std::make_unique<WorldClockZones>(*p.defaults));
    WidgetSettingsState state;
    FakeScheduler scheduler;
    FakeShownWindow window;
    Presentation presentation { scheduler };
    ViewHarness harness;
    QQuickItem* view = harness.load("WidgetSettingsView",
        { { "settingsState", QVariant::fromValue(&state) }, { "context", QVariant::fromValue(&context) },
            { "presentation", QVariant::fromValue(&presentation) } });
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    presentation.present(window, true);
    scheduler.advance(200ms);

    const auto pane = [view] { return view->property("pane").value<QQuickItem*>(); };
    state.setWidget(DockWidget::worldClock);
    ASSERT_NE(pane(), nullptr);
    EXPECT_TRUE(QString::fromLatin1(pane()->metaObject()->className()).startsWith("WorldClockSettings"));
    state.setWidget(DockWidget::clock);
    EXPECT_EQ(pane(), nullptr);
    state.setWidget(DockWidget::weather);
    ASSERT_NE(pane(), nullptr);
    EXPECT_TRUE(QString::fromLatin1(pane()->metaObject()->className()).startsWith("WeatherSettings"));
    QTest::qWait(400);
    ASSERT_FALSE(harness.render(view, "widget-settings-weather-pane", QSize(340, 330), "#3a3f4b").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}
