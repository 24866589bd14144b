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

// Runs each press or toggle action the item offers a screen reader, once each, calling `after`
// after every one; false when it offers none.
bool pressEachWay(QQuickItem* item, const std::function<void(const QString&)>& after)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    if (!accessible || !accessible->actionInterface())
        return false;
    QStringList actions = accessible->actionInterface()->actionNames();
    actions.removeIf([](const QString& action) {
        return action != QAccessibleActionInterface::pressAction() && action != QAccessibleActionInterface::toggleAction();
    });
    for (const QString& action : actions) {
        accessible->actionInterface()->doAction(action);
        after(action);
    }
    return !actions.isEmpty();
}

// The settings' switch rows and a panel's own switch, each over a value of the column that stands
// for the stored setting, as the settings and the panels bind them.
constexpr const char* kSwitches = R"(
import QtQuick
import Quorvelle
Column {
    id: column
    property bool barAlwaysVisible: false
    property bool remindersOn: true
    width: 300
    spacing: 8
    SettingsToggleRow {
        objectName: "row"
        text: "Always show the bar"
        checked: column.barAlwaysVisible
        onToggled: value => column.barAlwaysVisible = value
    }
    PanelSwitch {
        objectName: "reminders"
        width: 300
        Accessible.name: "Reminders"
        checked: column.remindersOn
        onToggled: column.remindersOn = checked
    }
}
)";

// A switch turns the stored value, and shows what is stored, whichever way it is pressed: the
// pointer, Space, or a screen reader's press or toggle. A screen reader's toggle used to turn only
// the look: the value stayed, and the switch no longer followed it.
TEST(AccessibleStatesTest, ASwitchStoresTheSameWhicheverWayItIsPressed)
{
    AccessibleStates states;
    ViewHarness harness;
    QQuickItem* view = harness.load(kSwitches);
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "accessible-states-switches", QSize(300, 100)).isEmpty());
    QQuickWindow* window = view->window();

    const struct {
        const char* control;
        const char* stored;
    } switches[] = {{"rowSwitch", "barAlwaysVisible"}, {"reminders", "remindersOn"}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.control);
        QQuickItem* control = itemNamed(view, QString::fromLatin1(s.control));
        ASSERT_NE(control, nullptr);
        const auto stored = [&] { return view->property(s.stored).toBool(); };
        const auto turned = [&](const char* way, bool expected) {
            EXPECT_EQ(stored(), expected) << way;
            EXPECT_EQ(control->property("checked").toBool(), expected) << way;
            // The model changed elsewhere (the tray, another window): the switch still follows.
            view->setProperty(s.stored, !expected);
            EXPECT_EQ(control->property("checked").toBool(), !expected) << way << ", then changed elsewhere";
            view->setProperty(s.stored, expected);
        };
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());

        bool expected = !stored();
        QTest::mouseClick(window, Qt::LeftButton, {},
                          control->mapToScene(QPointF(control->width() - 10, control->height() / 2)).toPoint());
        turned("pointer", expected);
        control->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Space);
        expected = !expected;
        turned("Space", expected);
        EXPECT_TRUE(pressEachWay(control, [&](const QString& action) {
            expected = !expected;
            turned(qPrintable(action), expected);
        }));
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A button of ours and a switch, in a card that is faded out, then in a window moved off the
// screen, as a hidden bar's tiles are: a screen reader still finds them, and its presses do
// nothing. Back on the screen, each press counts.
TEST(AccessibleStatesTest, AControlOffTheScreenTakesNoPressFromAScreenReader)
{
    AccessibleStates states;
    ViewHarness harness;
    QQuickItem* view = harness.load(R"(
import QtQuick
import Quorvelle
Item {
    property int presses: 0
    property bool on: false
    width: 300
    height: 100
    Item {
        objectName: "card"
        width: 300
        height: 100
        CircleButton { objectName: "button"; systemImage: "checkmark"; help: "Mark as done"; onClicked: presses++ }
        PanelSwitch {
            objectName: "switch"; y: 50; width: 200; Accessible.name: "Reminders"; checked: on; onToggled: on = checked
        }
    }
}
)");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "accessible-states-off-screen", QSize(300, 100)).isEmpty());
    QQuickItem* card = itemNamed(view, QStringLiteral("card"));
    ASSERT_NE(card, nullptr);
    QQuickWindow* window = view->window();
    const QPoint shownAt = window->position();
    const auto count = [view] { return view->property("presses").toInt() + (view->property("on").toBool() ? 1 : 0); };

    const struct {
        const char* where;
        std::function<void()> place;
        bool counts;
    } places[] = {
        {"faded out", [card] { card->setOpacity(0); }, false},
        {"in a window off the screen", [card, window] { card->setOpacity(1); window->setPosition(-20000, -20000); }, false},
        {"on the screen", [window, shownAt] { window->setPosition(shownAt); }, true},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.where);
        p.place();
        for (const char* name : {"button", "switch"}) {
            SCOPED_TRACE(name);
            const int before = count();
            EXPECT_TRUE(pressEachWay(itemNamed(view, QString::fromLatin1(name)), [&](const QString& action) {
                EXPECT_EQ(count(), p.counts ? before + 1 : before) << qPrintable(action);
                view->setProperty("presses", 0);
                view->setProperty("on", false);
            }));
        }
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
