#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include "dock/kit/AccessibleStates.h"

#include <QtGui/QAccessible>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using quorvelle::AccessibleStates;
using testing_support::itemNamed;
using testing_support::ViewHarness;

namespace {

// Buttons of several looks and roles, from the bar's panels, Disk Doctor and the settings, each
// counting its presses in the column's `presses`.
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
    CheckBox { objectName: "check"; accessibleName: "Developer junk"; onClicked: column.presses++ }
    CheckButton { objectName: "done"; help: "Mark as done"; onClicked: column.presses++ }
    SegmentedPicker { objectName: "picker"; segments: ["Celsius", "Fahrenheit"]; currentIndex: 0; onActivated: column.presses++ }
    PanelTabBar {
        width: 300
        tabs: [{ id: "general", label: "General", symbol: "gearshape" }]
        current: "general"
        onChosen: column.presses++
    }
    PanelComboBox { objectName: "combo"; width: 160; height: 24; model: ["Left", "Right"]; currentIndex: 0 }
}
)";

// A dimmed button does nothing however it is pressed, with the pointer, the keyboard or a screen
// reader's action, and a screen reader hears it as disabled; enabled, each press counts once. The
// buttons that read as a choice (a segment, a tab) or a pull-down offer the screen reader the same
// one press under their own role.
TEST(ButtonBaseTest, ADisabledButtonTakesNoPressFromAnyWayIn)
{
    // Before any item is made, as in the application.
    AccessibleStates states;
    ViewHarness harness;
    QQuickItem* view = harness.load(kButtonBaseButtons);
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "button-base", QSize(300, 400)).isEmpty());
    QQuickWindow* window = view->window();
    ASSERT_NE(window, nullptr);

    // A pull-down's press opens its list rather than counting: its list shows instead.
    auto* combo = view->findChild<QQuickItem*>("combo");
    ASSERT_NE(combo, nullptr);
    const auto comboPresses = [combo] { return combo->property("popupOpen").toBool() ? 1 : 0; };
    const struct {
        const char* name;
        QAccessible::Role role;
        // Presses so far; the column's count unless the button shows its press otherwise.
        std::function<int()> presses;
        // The control dimmed and given the keyboard, where it is not the button itself.
        const char* control;
    } buttons[] = {
        {"circle", QAccessible::Button, {}, nullptr},
        {"pill", QAccessible::Button, {}, nullptr},
        {"chip", QAccessible::Button, {}, nullptr},
        {"text", QAccessible::Button, {}, nullptr},
        {"next", QAccessible::Button, {}, nullptr},
        {"check", QAccessible::CheckBox, {}, nullptr},
        {"done", QAccessible::CheckBox, {}, nullptr},
        {"picker-1", QAccessible::RadioButton, {}, nullptr},
        {"tab-general", QAccessible::PageTab, {}, nullptr},
        {"combo", QAccessible::ComboBox, comboPresses, "combo"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        // Repeated ones (a segment, a tab) are items of the tree, not children of the view.
        QQuickItem* button = itemNamed(view, QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr);
        QQuickItem* control = b.control ? itemNamed(view, QString::fromLatin1(b.control)) : button;
        ASSERT_NE(control, nullptr);
        const auto presses = b.presses ? b.presses : [view] { return view->property("presses").toInt(); };
        // The pull-down's list closes again before the next way in.
        const auto settle = [&] {
            if (b.presses && combo->property("popupOpen").toBool())
                QMetaObject::invokeMethod(combo->property("popupWindow").value<QObject*>(), "dismiss");
            EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->property("popupOpen").toBool(); }, 5000));
            // The list's window had the keyboard; the view's window takes it back.
            window->requestActivate();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        };
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        EXPECT_EQ(accessible->role(), b.role);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        // The actions a screen reader offers for the role (a radio button's first is its toggle): each
        // presses.
        QStringList actions = accessible->actionInterface()->actionNames();
        actions.removeIf([](const QString& action) {
            return action != QAccessibleActionInterface::pressAction()
                && action != QAccessibleActionInterface::toggleAction();
        });
        ASSERT_FALSE(actions.isEmpty());
        for (const bool enabled : {true, false}) {
            SCOPED_TRACE(enabled ? "enabled" : "disabled");
            control->setEnabled(enabled);
            settle();
            // The pull-down's count is its list, open (1) or not (0), closed again after each way in.
            int expected = presses();
            const auto counted = [&](const char* way) {
                if (enabled)
                    expected = b.presses ? 1 : expected + 1;
                EXPECT_EQ(presses(), expected) << way;
                settle();
            };
            QTest::mouseClick(window, Qt::LeftButton, {},
                              button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            counted("pointer");
            // The pull-down's keys are its own: they also move through its open list.
            if (!b.control) {
                control->forceActiveFocus();
                QTest::keyClick(window, Qt::Key_Space);
                counted("keyboard");
            }
            for (const QString& action : actions) {
                accessible->actionInterface()->doAction(action);
                counted(qPrintable(action));
            }
            EXPECT_EQ(accessible->state().disabled, !enabled);
        }
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A button with a context menu: the right click, the Menu key and Shift+F10 ask for the menu and do
// not press; the left click still presses. Dimmed, none of them does anything.
TEST(ButtonBaseTest, AButtonsMenuComesFromTheRightClickAndTheMenuKeys)
{
    ViewHarness harness;
    QQuickItem* view = harness.load(R"(
import QtQuick
import Quorvelle
ButtonBase {
    property int presses: 0
    property int menus: 0
    width: 120
    height: 40
    accessibleName: "Clip"
    hasMenu: true
    onClicked: presses++
    onMenuRequested: (x, y) => menus++
}
)");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "button-base-menu", QSize(120, 40)).isEmpty());
    QQuickWindow* window = view->window();
    const QPoint centre(60, 20);
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        view->setEnabled(enabled);
        view->setProperty("presses", 0);
        view->setProperty("menus", 0);
        QTest::mouseClick(window, Qt::RightButton, {}, centre);
        view->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Menu);
        QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
        // F10 alone is not the menu's key.
        QTest::keyClick(window, Qt::Key_F10);
        EXPECT_EQ(view->property("menus").toInt(), enabled ? 3 : 0);
        EXPECT_EQ(view->property("presses").toInt(), 0);
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        EXPECT_EQ(view->property("presses").toInt(), enabled ? 1 : 0);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
