#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include "dock/kit/FocusInView.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using quorvelle::FocusInView;
using testing_support::itemNamed;
using testing_support::ViewHarness;

namespace {

// A short scrolling result with buttons below its fold, a list of rows with buttons inside a
// scrolling column (a view in a view), and a field taller than its view that scrolls itself.
constexpr const char* kFocusInViewPanel = R"(
import QtQuick
import Quorvelle
Column {
    width: 300
    Flickable {
        objectName: "outer"
        width: 300
        height: 200
        contentHeight: inner.height + 400
        clip: true
        Column {
            id: inner
            width: 300
            ProminentButton { objectName: "first"; text: "First" }
            Item { width: 1; height: 300 }
            ProminentButton { objectName: "second"; text: "Second" }
            ListView {
                objectName: "list"
                width: 300
                height: 100
                clip: true
                model: 12
                delegate: Item {
                    required property int index
                    width: 300
                    height: 40
                    ProminentButton { objectName: "row" + parent.index; text: "Row " + parent.index }
                }
            }
            Item { width: 1; height: 300 }
            ProminentButton { objectName: "last"; text: "Last" }
        }
    }
}
)";

// Whether the item shows whole inside every scrolling view it sits in.
bool focusShowsWhole(QQuickItem* item)
{
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        const QRectF box = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
        if (box.top() < 0 || box.bottom() > view->height())
            return false;
    }
    return true;
}

// Each control Tab and Shift+Tab give the keyboard to shows whole, in a view in a view too; the
// pointer's focus scrolls nothing.
TEST(FocusInViewTest, TheKeyboardsControlComesIntoView)
{
    FocusInView focusInView;
    ViewHarness harness;
    QQuickItem* view = harness.load(kFocusInViewPanel);
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "focus-in-view", QSize(300, 200)).isEmpty());
    QQuickWindow* window = view->window();
    QQuickItem* outer = itemNamed(view, "outer");
    REQUIRED(itemNamed(view, "first"))->forceActiveFocus(Qt::TabFocusReason);
    QStringList reached;
    for (int i = 0; i < 30 && !REQUIRED(itemNamed(view, "last"))->hasActiveFocus(); ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* focused = window->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        reached.append(focused->objectName());
        EXPECT_TRUE(focusShowsWhole(focused)) << focused->objectName().toStdString();
    }
    EXPECT_TRUE(reached.contains("row11")) << reached.join(' ').toStdString();
    EXPECT_TRUE(REQUIRED(itemNamed(view, "last"))->hasActiveFocus()) << reached.join(' ').toStdString();
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(focusShowsWhole(window->activeFocusItem())) << window->activeFocusItem()->objectName().toStdString();

    // Given the focus by other means (a click), the view stays where the user put it.
    const qreal at = outer->property("contentY").toReal();
    REQUIRED(itemNamed(view, "first"))->forceActiveFocus(Qt::MouseFocusReason);
    EXPECT_EQ(outer->property("contentY").toReal(), at);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
