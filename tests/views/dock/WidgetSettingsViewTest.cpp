#include "support/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/ItemTree.h"
#include "support/OpenPopups.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "dock/DockPopoverController.h"
#include "shell/WidgetContext.h"
#include "dock/WidgetEnvironment.h"
#include "dock/WidgetSettingsState.h"
#include "weather/WeatherModel.h"
#include "weather/WorldClockZones.h"
#include "dock/AppModel.h"

#include <QtGui/QPainter>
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
        view = harness.loadPopover("WidgetSettingsView",
            { { "settingsState", QVariant::fromValue(&state) }, { "context", QVariant::fromValue(context.get()) } },
            WidgetSettingsState::size(std::nullopt), scheduler, [this](bool shown) { dismissals += shown ? 0 : 1; });
    }
    // The popover came on screen when it was loaded; this runs its entrance.
    void open() { scheduler.advance(200ms); }
    [[nodiscard]] QQuickItem* child(const QString& name) const { return view->findChild<QQuickItem*>(name); }
    [[nodiscard]] QSizeF cardSize() const { return child("card")->size(); }

    TempHome home;
    FakePlatform fakes { home };
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    WidgetSettingsState state;
    FakeScheduler scheduler;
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
        { DockWidget::countdown, 276, nullptr }, { DockWidget::folder, 196, nullptr },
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
    // A picture once the popover's entrance has settled.
    QTest::qWait(400);
    ASSERT_FALSE(harness.render(view, "widget-settings-weather", QSize(340, 330), "#3a3f4b").isEmpty());
    view->forceActiveFocus();
    QTest::keyClick(view->window(), Qt::Key_Escape);
    EXPECT_EQ(dismissals, 1);
    // Opened again before it has gone: the same view, and its close button closes it once more.
    EXPECT_EQ(harness.showPopover(), view);
    open();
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
    harness.popover()->hide();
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
    ViewHarness harness;
    QQuickItem* view = harness.loadPopover("WidgetSettingsView",
        { { "settingsState", QVariant::fromValue(&state) }, { "context", QVariant::fromValue(&context) } },
        WidgetSettingsState::size(std::nullopt), scheduler);
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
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
    // A picture once the pane's entrance has settled.
    QTest::qWait(400);
    ASSERT_FALSE(harness.render(view, "widget-settings-weather-pane", QSize(340, 330), "#3a3f4b").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The world clock's city picker: the ten cities do not fit the 170-point card, so the list opens in
// a window of its own, all of it shown, chosen by a click, closed by a press outside it or when
// the popover closes.
TEST_F(WidgetSettingsViewTest, TheCityPickerOpensWholeInAWindowOfItsOwn)
{
    // A popover over a context that has the world clock's zones.
    context->adoptWorldClock(std::make_unique<WorldClockZones>(*fakes.platform.defaults));
    view = harness.loadPopover("WidgetSettingsView",
        { { "settingsState", QVariant::fromValue(&state) }, { "context", QVariant::fromValue(context.get()) } },
        WidgetSettingsState::size(std::nullopt), scheduler);
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    open();
    state.setWidget(DockWidget::worldClock);
    // A picture once the pane's entrance has settled.
    QTest::qWait(300);
    ASSERT_FALSE(harness.render(view, "widget-settings-world-clock", QSize(340, 170), "#3a3f4b").isEmpty());
    QQuickWindow* panel = view->window();
    ASSERT_NE(panel, nullptr);
    QQuickItem* picker = itemNamed(view, "city1");
    ASSERT_NE(picker, nullptr);
    auto* list = picker->property("popupWindow").value<QQuickWindow*>();
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list, panel);
    EXPECT_FALSE(list->isVisible());

    const QPoint button = picker->mapToScene(QPointF(picker->width() / 2, picker->height() / 2)).toPoint();
    QTest::mouseClick(panel, Qt::LeftButton, {}, button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isExposed(); }, 2000));
    // The list's rows are laid out a frame after its window shows.
    QTest::qWait(100);
    // Every city is in the list, whole and inside the list's window.
    const QList<QQuickItem*> rows = itemsWhere(list->contentItem(), [](QQuickItem* item) {
        return item->property("highlighted").isValid() && item->property("index").isValid();
    });
    ASSERT_EQ(rows.size(), 10);
    const QRectF bounds(QPointF(0, 0), list->size());
    for (QQuickItem* row : rows)
        EXPECT_TRUE(bounds.contains(row->mapRectToScene(QRectF(0, 0, row->width(), row->height()))))
            << row->property("index").toInt();
    EXPECT_TRUE(cutTexts(list->contentItem()).isEmpty()) << cutTexts(list->contentItem()).join(", ").toStdString();
    // Below the button, as wide as it.
    EXPECT_EQ(list->width(), qRound(picker->width()));
    EXPECT_GE(list->y(), picker->mapToGlobal(QPointF(0, picker->height())).y());
    // Nothing of ours is open inside the card's own window.
    EXPECT_TRUE(openPopups(*panel).isEmpty());

    // The picture: the popover with the list over it where the screen shows it.
    QTest::mouseMove(list, rows[8]->mapToScene(QPointF(20, 10)).toPoint());
    // A picture once the row under the pointer is highlighted.
    QTest::qWait(100);
    const QImage card = panel->grabWindow();
    const QImage popup = list->grabWindow();
    const QPoint offset = list->position() - panel->position();
    QImage both(QSize(qMax(card.width(), offset.x() + popup.width()), qMax(card.height(), offset.y() + popup.height())),
        QImage::Format_ARGB32);
    both.fill(QColor("#3a3f4b"));
    QPainter painter(&both);
    painter.drawImage(0, 0, card);
    painter.drawImage(offset, popup);
    painter.end();
    EXPECT_TRUE(both.save(ViewHarness::screenshotPath("world-clock-picker-open.png")));

    // Tokyo is chosen by a click on its line, and the list closes.
    QTest::mouseClick(list, Qt::LeftButton, {}, rows[8]->mapToScene(QPointF(20, 10)).toPoint());
    EXPECT_EQ(context->worldClock()->identifiers(), QStringList({ "America/New_York", "Asia/Tokyo" }));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(picker->property("displayText").toString(), "Tokyo");

    // Keys that reach the list's own window (on X11 it holds the keyboard while open) move
    // through the list and choose: Up and Return choose the line above Tokyo.
    QTest::mouseClick(panel, Qt::LeftButton, {}, button);
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(picker->property("currentIndex").toInt(), 7);
    EXPECT_NE(context->worldClock()->identifiers().value(1).toStdString(), "Asia/Tokyo");

    // A press outside closes it without choosing; so does the popover closing.
    const QStringList chosen = context->worldClock()->identifiers();
    QTest::mouseClick(panel, Qt::LeftButton, {}, button);
    ASSERT_TRUE(list->isVisible());
    QTest::mousePress(list, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(context->worldClock()->identifiers(), chosen);
    QTest::mouseClick(panel, Qt::LeftButton, {}, button);
    ASSERT_TRUE(list->isVisible());
    panel->hide();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}
