#include "support/ViewHarness.h"

#include "dock/AccessibleStates.h"

#include <QtGui/QAccessible>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using quorvelle::AccessibleStates;
using testing_support::ViewHarness;

namespace {

// Buttons of several looks, from the bar's panels, Disk Doctor and the settings, each counting its
// presses in the column's `presses`.
constexpr const char* kButtonBaseButtons = R"(
import QtQuick
import Quorvelle
Column {
    id: column
    property int presses: 0
    width: 300
    spacing: 8
    CircleButton { objectName: "circle"; systemImage: "trash"; help: "Remove"; onClicked: column.presses++ }
    PillButton { objectName: "pill"; title: "Review…"; onClicked: column.presses++ }
    Chip { objectName: "chip"; title: "Text"; onClicked: column.presses++ }
    SettingsTextButton { objectName: "text"; text: "Delete"; onClicked: column.presses++ }
    NowPlayingControl { objectName: "next"; symbol: "forward.fill"; toolTip: "Next"; onClicked: column.presses++ }
}
)";

// A dimmed button does nothing however it is pressed, with the pointer, the keyboard or a screen
// reader's press action, and a screen reader hears it as disabled; enabled, each press counts once.
TEST(ButtonBaseTest, ADisabledButtonTakesNoPressFromAnyWayIn)
{
    // Before any item is made, as in the application.
    AccessibleStates states;
    ViewHarness harness;
    QQuickItem* view = harness.load(kButtonBaseButtons);
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "button-base", QSize(300, 220)).isEmpty());
    QQuickWindow* window = view->window();
    ASSERT_NE(window, nullptr);

    for (const char* name : {"circle", "pill", "chip", "text", "next"}) {
        SCOPED_TRACE(name);
        auto* button = view->findChild<QQuickItem*>(name);
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        for (const bool enabled : {true, false}) {
            SCOPED_TRACE(enabled ? "enabled" : "disabled");
            button->setEnabled(enabled);
            const int before = view->property("presses").toInt();
            QTest::mouseClick(window, Qt::LeftButton, {},
                              button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            EXPECT_EQ(view->property("presses").toInt(), before + (enabled ? 1 : 0)) << "pointer";
            button->forceActiveFocus();
            QTest::keyClick(window, Qt::Key_Space);
            EXPECT_EQ(view->property("presses").toInt(), before + (enabled ? 2 : 0)) << "keyboard";
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            EXPECT_EQ(view->property("presses").toInt(), before + (enabled ? 3 : 0)) << "screen reader";
            EXPECT_EQ(accessible->state().disabled, !enabled);
            EXPECT_EQ(accessible->role(), QAccessible::Button);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        }
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
