#include "dock/PopupWindow.h"

#include "dock/FloatingPanel.h"
#include "support/FakeFloatingWindows.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using quorvelle::FloatingPanel;
using quorvelle::PopupWindow;

namespace {

// A drop-down list opens where it is asked to and moves only as far as it must to stay on screen.
TEST(PopupWindowTest, PlacedWhollyOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1050);
    const struct {
        const char* name;
        QPoint wanted;
        QSize size;
        QPoint placed;
    } cases[] = {
        {"room enough", {800, 600}, {170, 250}, {800, 600}},
        {"past the bottom", {800, 900}, {170, 250}, {800, 800}},
        {"past the right edge", {1850, 100}, {170, 250}, {1750, 100}},
        {"past both", {1900, 1000}, {170, 250}, {1750, 800}},
        {"above the top", {100, -40}, {170, 250}, {100, 0}},
        {"taller than the screen", {100, 100}, {170, 2000}, {100, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PopupWindow::placed(c.wanted, c.size, screen), c.placed) << c.name;
    // A second screen to the right keeps its own origin.
    EXPECT_EQ(PopupWindow::placed({3800, 500}, {170, 250}, QRect(1920, 0, 1920, 1080)), QPoint(3670, 500));
    // Without a known screen it goes where it was asked.
    EXPECT_EQ(PopupWindow::placed({5000, 5000}, {170, 250}, QRect()), QPoint(5000, 5000));
}

// Without a compositor a list shows only its rounded rectangle, from the moment it opens and at
// every size it takes while open; a list never opened is not made on the display for it.
TEST(PopupWindowTest, ShapedToItsRoundedRectangle)
{
    testing_support::FakeFloatingWindows platform;
    PopupWindow::setFloatingWindows(&platform);
    QQuickWindow origin;
    origin.resize(300, 200);
    QQuickItem anchor(origin.contentItem());
    anchor.setSize({ 170, 26 });
    PopupWindow list;
    list.resize(170, 100);
    list.setShapeRadius(8);
    EXPECT_FALSE(platform.drawnRegions.contains(&list));
    EXPECT_EQ(list.handle(), nullptr);

    list.popup(&anchor, { 0, 30 });
    EXPECT_EQ(platform.drawnRegions.value(&list), FloatingPanel::roundedRegion(QRect(0, 0, 170, 100), { 8, 8, 8, 8 }));
    list.resize(200, 140);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return platform.drawnRegions.value(&list) == FloatingPanel::roundedRegion(QRect(0, 0, 200, 140), { 8, 8, 8, 8 });
    }, 2000));
    list.setShapeRadius(4);
    EXPECT_EQ(platform.drawnRegions.value(&list), FloatingPanel::roundedRegion(QRect(0, 0, 200, 140), { 4, 4, 4, 4 }));
    list.dismiss();
    PopupWindow::setFloatingWindows(nullptr);
}

} // namespace
