#include "support/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/OpenPopups.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "dock/kit/AccessibleStates.h"
#include "dock/DockPopoverController.h"
#include "shell/WidgetContext.h"
#include "dock/WidgetGallery.h"
#include "calendar/CalendarModel.h"
#include "weather/WeatherModel.h"
#include "weather/WorldClockZones.h"
#include "dock/AppModel.h"
#include "dock/DockWidgetCatalogue.h"

#include <QtCore/QSet>
#include <QtGui/QAccessible>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;

namespace {

class WidgetGalleryViewTest : public testing::Test {
protected:
    WidgetGalleryViewTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services { *p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem });
        context = std::make_unique<WidgetContext>(*model);
        // Every model the application gives its tiles, so every preview draws.
        context->adoptCalendar(std::make_unique<CalendarModel>(*p.calendars, *p.clock, *p.scheduler));
        context->adoptWeather(std::make_unique<WeatherModel>(
            *p.defaults, *p.clock, *p.scheduler, QString::fromLatin1(WeatherModel::mainPlaceKey), WeatherModel::london()));
        context->adoptWorldClock(std::make_unique<WorldClockZones>(*p.defaults));
        context->adoptSystem(std::make_unique<SystemMonitor>(*p.systemCounters, *p.clock, *p.scheduler));
        context->adoptBattery(std::make_unique<BatteryReader>(*p.systemCounters));
        context->adoptDownloads(std::make_unique<RecentDownloads>(p.paths->downloads(), *p.workspace));
        context->adoptLive(std::make_unique<LiveModels>(p.systemReaders, *p.clock, *p.scheduler));
        gallery = std::make_unique<WidgetGallery>(*model);
    }

    // The gallery's popover as the bar makes it, opened.
    QQuickItem* load()
    {
        view = harness.loadPopover("CustomizeView",
            { { "context", QVariant::fromValue(context.get()) }, { "gallery", QVariant::fromValue(gallery.get()) } },
            QSize(760, 480), scheduler, [this](bool shown) { dismissals += shown ? 0 : 1; });
        return view;
    }
    // Runs the entrance of a popover that came on screen.
    void open() { scheduler.advance(200ms); }
    // Closes the popover and lets it leave the screen, which takes its view with it.
    void close()
    {
        harness.popover()->hide();
        scheduler.advance(1000ms);
        view = nullptr;
    }
    [[nodiscard]] QStringList sectionNames() const
    {
        QStringList names;
        for (const QVariant& section : view->property("sections").toList())
            names << section.toMap().value("name").toString();
        return names;
    }
    // Items below the view by object name, also those a list made (which are not its QObject children).
    [[nodiscard]] QList<QQuickItem*> items(const QString& name) const
    {
        QList<QQuickItem*> found;
        QList<QQuickItem*> pending { view };
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->objectName() == name)
                found << item;
            pending << item->childItems();
        }
        return found;
    }
    [[nodiscard]] QQuickItem* child(const QString& name) const
    {
        const QList<QQuickItem*> found = items(name);
        return found.isEmpty() ? nullptr : found.first();
    }
    [[nodiscard]] bool holds(const QString& widget) const { return model->activeProfile()->containsWidget(widget); }

    TempHome home;
    FakePlatform fakes { home };
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    std::unique_ptr<WidgetGallery> gallery;
    FakeScheduler scheduler;
    ViewHarness harness;
    QQuickItem* view = nullptr;
    int dismissals = 0;
};

TEST_F(WidgetGalleryViewTest, OpensWithEveryCategoryAndRendersForTheEye)
{
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    open();
    EXPECT_EQ(sectionNames(),
        (QStringList { "AI", "Productivity", "Text Tools", "Developer", "Time", "Weather", "Focus", "System", "Media",
            "Info & Fun" }));
    EXPECT_EQ(view->width(), 760);
    EXPECT_EQ(view->height(), 480);
    // The sections' entrance settles before the picture.
    QTest::qWait(400);
    EXPECT_FALSE(harness.render(view, "widget-gallery", QSize(760, 480), "#3a3f4b").isEmpty());

    // Sections come in one after another.
    QList<QQuickItem*> sections = items("section");
    std::sort(sections.begin(), sections.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    ASSERT_GE(sections.size(), 2);
    EXPECT_EQ(sections[0]->property("delay").toInt(), 18);
    EXPECT_EQ(sections[1]->property("delay").toInt(), 36);
    EXPECT_EQ(child("count")->property("text").toString(), "105");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(WidgetGalleryViewTest, ASearchNothingContainsSaysSoAndReopeningClearsIt)
{
    ASSERT_NE(load(), nullptr);
    open();
    ASSERT_FALSE(harness.render(view, "widget-gallery-search", QSize(760, 480), "#1c1c1e", 600).isEmpty());
    QQuickItem* search = child("search");
    ASSERT_NE(search, nullptr);
    search->forceActiveFocus();
    for (const char key : std::string("zq x"))
        QTest::keyClick(view->window(), key);
    EXPECT_EQ(view->property("query").toString(), "zq x");
    EXPECT_TRUE(sectionNames().isEmpty());
    QQuickItem* noMatch = child("noMatch");
    EXPECT_TRUE(noMatch->isVisible());
    EXPECT_EQ(noMatch->property("text").toString(), QString::fromUtf8("No widget matches \u201czq x\u201d."));
    EXPECT_EQ(child("count")->property("text").toString(), "0 of 105");
    // The count follows the search as it narrows and widens.
    for (int erased = 0; erased < 4; ++erased)
        QTest::keyClick(view->window(), Qt::Key_Backspace);
    for (const char key : std::string("weather"))
        QTest::keyClick(view->window(), key);
    qsizetype matches = 0;
    for (const QVariant& section : view->property("sections").toList())
        matches += section.toMap().value("widgets").toList().size();
    ASSERT_GT(matches, 0);
    ASSERT_LT(matches, 105);
    EXPECT_EQ(child("count")->property("text").toString(), QString("%1 of 105").arg(matches));
    for (int erased = 0; erased < 7; ++erased)
        QTest::keyClick(view->window(), Qt::Key_Backspace);
    EXPECT_EQ(child("count")->property("text").toString(), "105");
    for (const char key : std::string("zq x"))
        QTest::keyClick(view->window(), key);
    // The filter's fade ends before the picture.
    QTest::qWait(300);
    view->window()->grabWindow().save(ViewHarness::screenshotPath(QStringLiteral("widget-gallery-no-match.png")));

    // Escape closes through the presentation.
    QTest::keyClick(view->window(), Qt::Key_Escape);
    EXPECT_EQ(dismissals, 1);

    close();
    view = harness.showPopover();
    ASSERT_NE(view, nullptr);
    open();
    EXPECT_TRUE(view->property("query").toString().isEmpty());
    EXPECT_EQ(sectionNames().size(), 10);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(WidgetGalleryViewTest, AClickAddsTheKindAndAnotherTakesItOff)
{
    ASSERT_NE(load(), nullptr);
    open();
    ASSERT_FALSE(harness.render(view, "widget-gallery-click", QSize(760, 480), "#1c1c1e", 600).isEmpty());
    // The gallery's entrance settles before the clicks.
    QTest::qWait(300);
    ASSERT_FALSE(holds("agents"));
    QQuickItem* item = child("item:agents");
    ASSERT_NE(item, nullptr);
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();

    QTest::mouseClick(view->window(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(holds("agents"));
    EXPECT_EQ(model->activeProfile()->items.last().widget, "agents");
    EXPECT_TRUE(item->property("isAdded").toBool());

    QTest::mouseClick(view->window(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(holds("agents"));
    EXPECT_FALSE(item->property("isAdded").toBool());
    EXPECT_EQ(item->property("dragPayload").toString(), "widget:agents");

    // With no profile at all a click changes nothing.
    model->setProfiles({});
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(model->profiles().isEmpty());
    EXPECT_FALSE(item->property("isAdded").toBool());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A preview only shows its tile: the pointer over the tile's own controls meets the gallery item,
// whose hover and tooltip alone come up, never the tile's.
TEST_F(WidgetGalleryViewTest, PreviewsTakeNoPartInHitTesting)
{
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    open();
    ASSERT_FALSE(harness.render(view, "widget-gallery-habits", QSize(760, 480), "#3a3f4b", 600).isEmpty());
    QQuickItem* search = child("search");
    ASSERT_NE(search, nullptr);
    search->forceActiveFocus();
    for (const char key : std::string("Habits"))
        QTest::keyClick(view->window(), key);
    // The filter's fade ends before the item is looked at.
    QTest::qWait(400);
    QQuickItem* item = child("item:habits");
    ASSERT_NE(item, nullptr);
    QList<QQuickItem*> pending { item };
    QQuickItem* circle = nullptr;
    while (!pending.isEmpty() && !circle) {
        QQuickItem* next = pending.takeFirst();
        if (next->objectName() == "habitCircle")
            circle = next;
        pending << next->childItems();
    }
    ASSERT_NE(circle, nullptr) << "the preview shows its sample habits";
    QObject* tileTip = circle->findChild<QObject*>(QStringLiteral("help"));
    ASSERT_NE(tileTip, nullptr);
    QObject* galleryTip = panelToolTip(item, "Up to five daily habits with streaks. Click to edit them");
    ASSERT_NE(galleryTip, nullptr);
    ASSERT_EQ(galleryTip->parent(), item);

    QTest::mouseMove(view->window(), circle->mapToScene(QPointF(circle->width() / 2, circle->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return galleryTip->property("opened").toBool(); }, 3000));
    EXPECT_TRUE(item->property("isHovered").toBool());
    EXPECT_EQ(galleryTip->property("text").toString(), "Up to five daily habits with streaks. Click to edit them");
    // Longer than the tooltip's delay: the tile's own must not open.
    QTest::qWait(700);
    EXPECT_FALSE(tileTip->property("opened").toBool());
    EXPECT_FALSE(tileTip->property("isAsked").toBool());
    EXPECT_FALSE(harness.grab("widget-gallery-preview-hover").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// What a screen reader meets below `accessible`, itself first, depth first, as it walks the tree.
void accessibleTree(QAccessibleInterface* accessible, QList<QAccessibleInterface*>& found)
{
    if (!accessible || found.size() > 20000)
        return;
    found << accessible;
    for (int i = 0; i < accessible->childCount(); ++i)
        accessibleTree(accessible->child(i), found);
}

// The gallery entry that `item` lies inside (never the entry itself), or null.
QQuickItem* enclosingEntry(QQuickItem* item)
{
    for (QQuickItem* it = item ? item->parentItem() : nullptr; it; it = it->parentItem())
        if (it->objectName().startsWith("item:"))
            return it;
    return nullptr;
}

// The item below `root` that a screen reader would call `name`.
QQuickItem* accessibleNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> pending { root };
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        QAccessibleInterface* accessible = item != root ? QAccessible::queryAccessibleInterface(item) : nullptr;
        if (accessible && accessible->text(QAccessible::Name) == name)
            return item;
        pending << item->childItems();
    }
    return nullptr;
}

// A preview draws its tile's buttons only to show the tile: to a screen reader each entry of every
// section is one push button, named by its kind and with nothing inside it. Qt Quick lifts the
// children of an ignored item into the item above, so the previews' buttons ("Open the story",
// "Connect") read inside the entries as buttons that do nothing.
TEST_F(WidgetGalleryViewTest, EveryPreviewReadsAsItsEntryAlone)
{
    AccessibleStates states;
    const DockWidgetCatalogue catalogue;
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    open();
    QQuickItem* list = child("list");
    ASSERT_NE(list, nullptr);
    QSet<QString> entries;
    QStringList inside;
    qsizetype innerControls = 0;
    const int sections = view->property("sections").toList().size();
    for (int section = 0; section < sections; ++section) {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, section), Q_ARG(int, 0));
        QList<QAccessibleInterface*> tree;
        accessibleTree(QAccessible::queryAccessibleInterface(view->window()), tree);
        for (QAccessibleInterface* accessible : tree) {
            auto* item = qobject_cast<QQuickItem*>(accessible->object());
            if (QQuickItem* entry = enclosingEntry(item)) {
                inside << entry->objectName() + ": " + accessible->text(QAccessible::Name);
            } else if (item && item->objectName().startsWith("item:")) {
                const QString widget = item->property("widget").toString();
                entries << widget;
                EXPECT_EQ(accessible->role(), QAccessible::Button) << widget.toStdString();
                EXPECT_EQ(accessible->text(QAccessible::Name), catalogue.title(widget)) << widget.toStdString();
                EXPECT_EQ(accessible->childCount(), 0) << widget.toStdString();
                EXPECT_TRUE(accessible->actionInterface() != nullptr
                    && accessible->actionInterface()->actionNames().value(0) == QAccessibleActionInterface::pressAction())
                    << widget.toStdString();
            }
        }
        // The entries hold controls a screen reader would otherwise find.
        QList<QQuickItem*> pending { list };
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            QAccessibleInterface* accessible = enclosingEntry(item) ? QAccessible::queryAccessibleInterface(item) : nullptr;
            if (accessible && accessible->role() == QAccessible::Button)
                ++innerControls;
            pending << item->childItems();
        }
    }
    EXPECT_TRUE(inside.isEmpty()) << inside.join(" | ").toStdString();
    EXPECT_EQ(entries.size(), 105);
    EXPECT_GT(innerControls, 0) << "no preview drew a control of its tile: the walk shows nothing";
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The previews' controls a screen reader used to announce: none can be found at its place, take
// the keyboard or be pressed; the entry over it is what a point there finds, and its press adds the
// kind and takes it off again as a click does.
TEST_F(WidgetGalleryViewTest, APreviewsControlsAreNotOfferedButItsEntryIs)
{
    AccessibleStates states;
    const DockWidgetCatalogue catalogue;
    ASSERT_NE(load(), nullptr) << harness.messages().join('\n').toStdString();
    open();
    QQuickItem* search = child("search");
    ASSERT_NE(search, nullptr);
    const struct {
        const char* widget;
        const char* control;
    } previews[] = {
        { "hackerNews", "Open the story" },
        { "bluetooth", "Open the Bluetooth settings" },
        { "nowPlaying", "Connect" },
    };
    for (const auto& preview : previews) {
        const QString widget = QString::fromLatin1(preview.widget);
        SCOPED_TRACE(preview.widget);
        search->setProperty("text", QString());
        search->forceActiveFocus();
        for (const char key : catalogue.title(widget).toStdString())
            QTest::keyClick(view->window(), key);
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = child("item:" + widget)) != nullptr; }, 3000));
        QQuickItem* control = accessibleNamed(entry, QString::fromLatin1(preview.control));
        ASSERT_NE(control, nullptr) << "the preview draws its tile's control";

        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(view->window());
        const QPoint centre = control->mapToGlobal(QPointF(control->width() / 2, control->height() / 2)).toPoint();
        QAccessibleInterface* atPoint = window->childAt(centre.x(), centre.y());
        ASSERT_NE(atPoint, nullptr);
        EXPECT_EQ(atPoint->object(), entry);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        EXPECT_FALSE(accessible->state().focusable);
        control->forceActiveFocus(Qt::TabFocusReason);
        EXPECT_FALSE(control->hasActiveFocus());

        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(entry);
        ASSERT_NE(button->actionInterface(), nullptr);
        ASSERT_FALSE(holds(widget));
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(holds(widget));
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_FALSE(holds(widget));
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST(FlowLayoutTest, WrapsLikeAFlowOfRows)
{
    ViewHarness harness;
    // Spacing 14, width 100, three children 40 x 20: two in the first row, the third below.
    std::unique_ptr<QQuickItem> flow(harness.load(R"(
FlowLayout {
    width: 100
    spacing: 14
    Repeater { model: 3; Rectangle { width: 40; height: 20 } }
})"));
    ASSERT_NE(flow, nullptr) << harness.messages().join('\n').toStdString();
    // The flow places its children when it is polished, on a later turn of the loop.
    QTest::qWait(20);
    const auto children = flow->childItems();
    ASSERT_EQ(children.size(), 4);
    EXPECT_EQ(children[0]->position(), QPointF(0, 0));
    EXPECT_EQ(children[1]->position(), QPointF(54, 0));
    EXPECT_EQ(children[2]->position(), QPointF(0, 34));
    EXPECT_EQ(flow->width(), 100);
    EXPECT_EQ(flow->implicitHeight(), 54);

    // A child wider than the width gets the first row to itself; without a width all go in one row.
    std::unique_ptr<QQuickItem> wide(harness.load(R"(
FlowLayout {
    width: 100
    spacing: 14
    Rectangle { width: 150; height: 20 }
    Rectangle { width: 40; height: 30 }
})"));
    std::unique_ptr<QQuickItem> unbounded(harness.load(R"(
FlowLayout {
    spacing: 14
    Rectangle { width: 40; height: 20 }
    Rectangle { width: 40; height: 30 }
    Rectangle { width: 40; height: 10 }
})"));
    std::unique_ptr<QQuickItem> empty(harness.load("FlowLayout { spacing: 14 }"));
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(unbounded, nullptr);
    ASSERT_NE(empty, nullptr);
    // The flows place their children when they are polished, on a later turn of the loop.
    QTest::qWait(20);
    EXPECT_EQ(wide->childItems()[0]->position(), QPointF(0, 0));
    EXPECT_EQ(wide->childItems()[1]->position(), QPointF(0, 34));
    EXPECT_EQ(wide->width(), 100);
    EXPECT_EQ(unbounded->implicitWidth(), 148);
    EXPECT_EQ(unbounded->implicitHeight(), 30);
    EXPECT_EQ(unbounded->childItems()[2]->position(), QPointF(108, 0));
    EXPECT_EQ(empty->implicitWidth(), 0);
    EXPECT_EQ(empty->implicitHeight(), 0);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace

