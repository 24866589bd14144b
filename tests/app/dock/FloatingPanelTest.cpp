#include "dock/FloatingPanel.h"
#include "dock/kit/WindowHold.h"

#include "support/FakeFloatingWindows.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using quorvelle::FloatingPanel;
using quorvelle::FloatingWindows;

namespace {

struct FloatingPanelRoundedCase {
    const char* name;
    QRect rect;
    std::array<qreal, 4> radii;
    QList<QPoint> inside;
    QList<QPoint> outside;
};

TEST(FloatingPanelTest, RoundedRegionsLeaveOutOnlyTheCornersCurves)
{
    const FloatingPanelRoundedCase cases[] = {
        { "square", QRect(10, 20, 100, 60), { 0, 0, 0, 0 }, { { 10, 20 }, { 109, 79 } }, { { 9, 20 }, { 110, 79 } } },
        { "every corner", QRect(0, 0, 100, 60), { 12, 12, 12, 12 }, { { 50, 0 }, { 0, 30 }, { 99, 30 }, { 4, 4 } },
            { { 0, 0 }, { 99, 0 }, { 99, 59 }, { 0, 59 }, { 1, 1 } } },
        { "bottom only", QRect(0, 0, 100, 60), { 0, 0, 20, 20 }, { { 0, 0 }, { 99, 0 }, { 50, 59 } },
            { { 0, 59 }, { 99, 59 } } },
        // A capsule: the radius is held to half the height.
        { "capsule", QRect(0, 0, 200, 40), { 999, 999, 999, 999 }, { { 100, 0 }, { 0, 20 }, { 199, 20 } },
            { { 2, 2 }, { 197, 37 } } },
        { "empty", QRect(0, 0, 0, 10), { 5, 5, 5, 5 }, {}, { { 0, 0 } } },
    };
    for (const FloatingPanelRoundedCase& c : cases) {
        const QRegion region = FloatingPanel::roundedRegion(c.rect, c.radii);
        EXPECT_TRUE(c.rect.contains(region.boundingRect()) || region.isEmpty()) << c.name;
        for (const QPoint& point : c.inside)
            EXPECT_TRUE(region.contains(point)) << c.name << " " << point.x() << "," << point.y();
        for (const QPoint& point : c.outside)
            EXPECT_FALSE(region.contains(point)) << c.name << " " << point.x() << "," << point.y();
    }
}

// A panel's content as the views make it: a card with a margin around it, and a shape item inside
// what an entrance moves and scales.
const char* const kShapedPanelContent = R"(
import QtQuick
Item {
    id: root
    property real radius: 10
    property bool namesShape: true
    property Item inputItem: card
    property Item shapeItem: namesShape ? badge : null
    property var shapeRadius: namesShape ? radius : [0, 0, radius, radius]
    property bool tipShown: false
    property bool hintShown: false
    property var shapeParts: [tip, hint]
    Rectangle { id: card; x: 20; y: 10; width: 300; height: 200; color: "#333" }
    Item {
        id: holder
        x: 20; y: 10; width: 300; height: 200
        scale: 0.5
        transform: Translate { y: 40 }
        Rectangle { id: badge; x: 50; y: 30; width: 100; height: 40; color: "#555" }
        // A tail under the badge, pointing down: only its triangle is drawn.
        Item {
            id: tip
            objectName: "tip"
            x: 90; y: 70; width: 20; height: 10
            visible: root.tipShown
            property var drawnOutline: [Qt.point(0, 0), Qt.point(width / 2, height), Qt.point(width, 0)]
        }
        // A capsule above the badge while it shows.
        Rectangle {
            id: hint
            x: 60; y: -8; width: 80; height: 20; radius: 10
            opacity: root.hintShown ? 1 : 0
        }
    }
}
)";

class FloatingPanelShapeTest : public testing::Test {
protected:
    void SetUp() override
    {
        component.setData(kShapedPanelContent, QUrl(QStringLiteral("qrc:/test/PanelContent.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    }

    std::unique_ptr<FloatingPanel> makePanel(bool clickThrough)
    {
        auto panel = std::make_unique<FloatingPanel>(platform,
            FloatingPanel::Options { FloatingWindows::Role::Popover, FloatingPanel::floatingLevel, QSize(400, 300), false,
                clickThrough });
        auto* item = qobject_cast<QQuickItem*>(component.create());
        panel->setContent(item);
        if (!clickThrough)
            panel->setInputItem(item->property("inputItem").value<QQuickItem*>());
        panel->orderFront(false);
        return panel;
    }

    [[nodiscard]] QRegion drawn(FloatingPanel& panel) const { return platform.drawnRegions.value(&panel.window()); }

    QQmlEngine engine;
    QQmlComponent component { &engine };
    testing_support::FakeFloatingWindows platform;
};

TEST_F(FloatingPanelShapeTest, ShowsTheNamedShapeWhereItSettlesWithItsCorners)
{
    auto panel = makePanel(false);
    QQuickItem* content = panel->content();
    ASSERT_NE(content, nullptr);
    // The badge as laid out, not where the holder's scale and slide put it for now.
    const QRegion badge = FloatingPanel::roundedRegion(QRect(70, 40, 100, 40), { 10, 10, 10, 10 });
    EXPECT_EQ(drawn(*panel), badge);
    EXPECT_EQ(platform.inputRegions.value(&panel->window()), QRegion(20, 10, 300, 200));

    // A view that names no shape item shows its input item, with its own corners.
    content->setProperty("namesShape", false);
    const QRegion card = FloatingPanel::roundedRegion(QRect(20, 10, 300, 200), { 0, 0, 10, 10 });
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(*panel) == card; }, 2000));
    content->setProperty("radius", 30);
    EXPECT_EQ(drawn(*panel), FloatingPanel::roundedRegion(QRect(20, 10, 300, 200), { 0, 0, 30, 30 }));
}

TEST_F(FloatingPanelShapeTest, PartsDrawnBeyondTheShapeShowWithTheirOwnOutlines)
{
    auto panel = makePanel(false);
    QQuickItem* content = panel->content();
    ASSERT_NE(content, nullptr);
    const QRegion badge = FloatingPanel::roundedRegion(QRect(70, 40, 100, 40), { 10, 10, 10, 10 });
    // The tail settles at (110, 80): its triangle shows, the rest of its rectangle does not.
    content->setProperty("tipShown", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(*panel) != badge; }, 2000));
    const QRegion region = drawn(*panel);
    EXPECT_TRUE(region.contains(badge.boundingRect().center()));
    EXPECT_TRUE(region.contains(QPoint(120, 81)));
    EXPECT_TRUE(region.contains(QPoint(120, 87)));
    EXPECT_FALSE(region.contains(QPoint(111, 88)));
    EXPECT_FALSE(region.contains(QPoint(129, 88)));
    EXPECT_FALSE(region.contains(QPoint(120, 91)));
    // A part shows while it is drawn: the hint's capsule, with its own corners, only while shown.
    const QRect hintRect(80, 2, 80, 20);
    const QRegion hint = FloatingPanel::roundedRegion(hintRect, { 10, 10, 10, 10 });
    EXPECT_FALSE(region.intersects(hint));
    content->setProperty("hintShown", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(*panel).intersected(hintRect) == hint; }, 2000));
    EXPECT_FALSE(drawn(*panel).contains(hintRect.topLeft()));
    content->setProperty("hintShown", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(*panel) == region; }, 2000));
    // The tail moves along: the region follows it.
    content->findChild<QQuickItem*>(QStringLiteral("tip"))->setX(30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(*panel).contains(QPoint(60, 81)); }, 2000));
    EXPECT_FALSE(drawn(*panel).contains(QPoint(120, 87)));
    // So does a change of its outline alone.
    content->findChild<QQuickItem*>(QStringLiteral("tip"))->setProperty("drawnOutline",
        QVariantList { QPointF(0, 0), QPointF(10, 30), QPointF(20, 0) });
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(*panel).contains(QPoint(60, 100)); }, 2000));
}

// A view made inside a host (a popover's) declares the shape, not the host the panel holds.
TEST_F(FloatingPanelShapeTest, TheViewInsideAHostDeclaresTheShape)
{
    FloatingPanel panel(platform,
        FloatingPanel::Options { FloatingWindows::Role::Popover, FloatingPanel::floatingLevel, QSize(400, 300), false, false });
    auto* host = new QQuickItem;
    panel.setContent(host);
    auto* view = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(view, nullptr);
    view->setParentItem(host);
    view->setParent(host);
    panel.setInputItem(view->property("inputItem").value<QQuickItem*>());
    panel.orderFront(false);
    // Without the view's word, the input item, square.
    EXPECT_EQ(drawn(panel), QRegion(20, 10, 300, 200));
    panel.setShapeSource(view);
    EXPECT_EQ(drawn(panel), FloatingPanel::roundedRegion(QRect(70, 40, 100, 40), { 10, 10, 10, 10 }));
    view->setProperty("radius", 16);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return drawn(panel) == FloatingPanel::roundedRegion(QRect(70, 40, 100, 40), { 16, 16, 16, 16 }); }, 2000));
    // The view goes (a host makes a new one): the host's own word again, and nothing dangles.
    delete view;
    panel.setInputItem(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(panel).isEmpty(); }, 2000));
}

// A closed panel's window goes, with what it holds of the display's memory; the next opening makes
// a window that is the same to the desktop and to the user: its name, kind, flags, place and size,
// the content in it with its shape, and a word to those who set their own things on it.
TEST_F(FloatingPanelShapeTest, AClosedPanelGivesItsWindowBackAndOpensInANewOne)
{
    auto panel = makePanel(false);
    panel->setTitle(QStringLiteral("Quorvelle Panel"));
    panel->setPosition(QPointF(30, 40));
    QPointer<QQuickWindow> first = panel->madeWindow();
    ASSERT_NE(first, nullptr);
    const Qt::WindowFlags flags = first->flags();
    QPointer<QQuickItem> content = panel->content();
    QList<QQuickWindow*> made;
    QObject::connect(panel.get(), &FloatingPanel::windowMade, [&](QQuickWindow& window) { made.append(&window); });

    panel->orderOut();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->madeWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 2000)) << "the closed window is kept";
    ASSERT_FALSE(content.isNull()) << "the content went with the window";
    EXPECT_EQ(panel->frame(), QRect(30, 40, 400, 300));

    panel->orderFront(false);
    QQuickWindow* second = panel->madeWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(made, QList<QQuickWindow*>{second});
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->title(), "Quorvelle Panel");
    EXPECT_EQ(second->flags(), flags);
    EXPECT_EQ(FloatingPanel::roleOf(*second), FloatingWindows::Role::Popover);
    EXPECT_EQ(second->geometry(), QRect(30, 40, 400, 300));
    EXPECT_EQ(platform.preparations.last().window, second);
    EXPECT_EQ(content->window(), second);
    EXPECT_EQ(panel->content(), content);
    EXPECT_EQ(drawn(*panel), FloatingPanel::roundedRegion(QRect(70, 40, 100, 40), { 10, 10, 10, 10 }));
    EXPECT_EQ(platform.inputRegions.value(second), QRegion(20, 10, 300, 200));
    // Its shape follows the content in the new window as in the first.
    content->setProperty("radius", 16);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return drawn(*panel) == FloatingPanel::roundedRegion(QRect(70, 40, 100, 40), { 16, 16, 16, 16 }); }, 2000));
}

// The windows that stay: a panel made to keep its window (the bar, which the pointer brings out at
// any moment), and a window held off the screen by a capture, which the hold shows again.
TEST_F(FloatingPanelShapeTest, AKeptOrHeldWindowStaysThroughAClose)
{
    for (const bool held : { false, true }) {
        SCOPED_TRACE(held ? "held" : "kept");
        FloatingPanel panel(platform,
            FloatingPanel::Options { FloatingWindows::Role::Bar, FloatingPanel::floatingLevel, QSize(400, 300), false,
                false, !held });
        panel.orderFront(false);
        QPointer<QQuickWindow> window = panel.madeWindow();
        ASSERT_NE(window, nullptr);
        if (held) {
            WindowHold::set(*window, true);
            window->hide();
        }
        panel.orderOut();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(panel.madeWindow(), window.data());
        EXPECT_FALSE(window.isNull());
        EXPECT_FALSE(FloatingPanel::wantsOnScreen(*window));
    }
}

TEST_F(FloatingPanelShapeTest, AClickThroughPanelIsShapedToo)
{
    auto panel = makePanel(true);
    EXPECT_EQ(drawn(*panel), FloatingPanel::roundedRegion(QRect(70, 40, 100, 40), { 10, 10, 10, 10 }));
    EXPECT_FALSE(platform.inputRegions.contains(&panel->window()));
}

} // namespace
