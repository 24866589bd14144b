/*
 * Sends key presses to two windows and counts how often ApplicationKeys calls its settings and
 * quit callbacks. One window has a focused text field, the other is empty, which shows that the
 * shortcuts depend neither on the window nor on what has the keyboard. Keys that are not shortcuts
 * must pass through to the field.
 */
#include "shell/ApplicationKeys.h"

#include <QtGui/QKeyEvent>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using quorvelle::ApplicationKeys;

namespace {

// A window with a text field that has the keyboard, as the settings' and the shelf's have.
const char* const kFieldWindow = R"(
import QtQuick
import QtQuick.Controls.Basic
Window {
    width: 300; height: 100
    TextField { objectName: "field"; focus: true; anchors.fill: parent }
}
)";

TEST(ApplicationKeysTest, CtrlQQuitsAndCtrlCommaOpensSettingsFromAnyWindowOnceAndTheFieldKeepsItsKeys)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kFieldWindow, QUrl(QStringLiteral("qrc:/test/FieldWindow.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    QQuickWindow plain;
    plain.resize(100, 100);

    int settings = 0;
    int quits = 0;
    // Gets two callbacks and no window, yet has to notice keys in both windows.
    ApplicationKeys keys([&] { ++settings; }, [&] { ++quits; });
    window->show();
    plain.show();
    window->requestActivate();
    // An item gets active focus only in an active window, so the wait comes before
    // forceActiveFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* field = window->findChild<QQuickItem*>("field");
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();

    struct Case {
        QWindow* window;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        // These are running totals, since the counters are not reset between rows. The third row
        // expects 1 and 2 because two quits came before it; inserting or moving a row changes the
        // numbers after it.
        int settings;
        int quits;
    };
    const Case cases[] = {
        { window.get(), Qt::Key_Q, Qt::ControlModifier, false, 0, 1 },
        { &plain, Qt::Key_Q, Qt::ControlModifier, false, 0, 2 },
        { window.get(), Qt::Key_Comma, Qt::ControlModifier, false, 1, 2 },
        // A held key asks once.
        { window.get(), Qt::Key_Q, Qt::ControlModifier, true, 1, 2 },
        // Other modifiers are other keys.
        { window.get(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, false, 1, 2 },
        { window.get(), Qt::Key_Q, Qt::NoModifier, false, 1, 2 },
    };
    for (const Case& c : cases) {
        // Only the plain q carries text, which is what a text field inserts. The other presses
        // have an empty string.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.key == Qt::Key_Q && c.modifiers == Qt::NoModifier ? "q" : "",
            c.autoRepeat);
        QCoreApplication::sendEvent(c.window, &press);
        EXPECT_EQ(settings, c.settings) << c.key << " " << c.modifiers.toInt();
        EXPECT_EQ(quits, c.quits) << c.key << " " << c.modifiers.toInt();
    }
    // Only the plain q reached the field.
    EXPECT_EQ(field->property("text").toString(), "q");
}

} // namespace
