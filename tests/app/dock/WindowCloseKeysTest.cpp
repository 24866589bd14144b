/*
 * Sends real key events to a real window and checks whether it closes. The rule under test is that
 * what has the focus inside gets the key first, and the window closes only on a key left over. The
 * fixture loads a small QML scene with three kinds of focus holder and installs the close keys on
 * the window. One test walks a table of keys and focus places; the other has the window refuse to
 * close.
 */
#include "dock/kit/WindowCloseKeys.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using quorvelle::WindowCloseKeys;

namespace {

// A window with what gives Escape a meaning of its own: a field that has none, an edit that
// Escape cancels, and a sheet that Escape closes.
constexpr const char* kWindowContent = R"(
import QtQuick
import QtQuick.Controls.Basic

Item {
    property int cancelled: 0
    width: 320
    height: 240

    TextField {
        objectName: "field"
        width: 120
    }
    Item {
        objectName: "edit"
        y: 60
        width: 120
        height: 30
        Keys.onEscapePressed: parent.cancelled++
    }
    Popup {
        objectName: "sheet"
        closePolicy: Popup.CloseOnEscape
        focus: true
        modal: true
        width: 200
        height: 100
    }
}
)";

class WindowCloseKeysTest : public testing::Test {
protected:
    WindowCloseKeysTest()
    {
        component.setData(kWindowContent, QUrl(QStringLiteral("qrc:/tests/WindowCloseKeys")));
        content.reset(qobject_cast<QQuickItem*>(component.create()));
        // A constructor cannot use ASSERT, which returns from the function, so a scene that fails
        // to load is reported here and the next line guards the pointer.
        EXPECT_TRUE(content) << component.errorString().toStdString();
        if (content)
            content->setParentItem(window->contentItem());
        window->resize(320, 240);
        WindowCloseKeys::install(*window);
        // Twice changes nothing: one key, one close.
        WindowCloseKeys::install(*window);
    }
    // The scene goes first, while the window showing it and the engine that made it still exist.
    ~WindowCloseKeysTest() override { content.reset(); }

    // Called anew for each case, since a case that closed the window leaves it hidden.
    void show()
    {
        window->show();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Finds visual items only. The sheet is a Popup, which is not a QQuickItem, so the test looks
    // it up as a plain QObject.
    QQuickItem* part(const char* name) const { return content->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    QQmlEngine engine;
    QQmlComponent component { &engine };
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    std::unique_ptr<QQuickItem> content;
};

TEST_F(WindowCloseKeysTest, EscapeAndTheCloseKeysCloseTheWindowOnlyWhenNothingInsideUsedThem)
{
    enum class Keyboard { nowhere, field, edit, sheet };
    struct Case {
        const char* name;
        Keyboard where;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool closes;
        int cancelled;
        bool sheetOpen;
    };
    // The edit's handler accepts Escape, so that row expects one cancel and an open window. The
    // modal sheet uses up Escape by closing; with Ctrl+W both the sheet and the window stay.
    const QList<Case> cases {
        { "Escape", Keyboard::nowhere, Qt::Key_Escape, {}, false, true, 0, false },
        { "Ctrl+W", Keyboard::nowhere, Qt::Key_W, Qt::ControlModifier, false, true, 0, false },
        { "Escape in a field that has no use for it", Keyboard::field, Qt::Key_Escape, {}, false, true, 0, false },
        { "Ctrl+W in a field", Keyboard::field, Qt::Key_W, Qt::ControlModifier, false, true, 0, false },
        { "W typed in a field", Keyboard::field, Qt::Key_W, {}, false, false, 0, false },
        { "Escape cancelling an edit", Keyboard::edit, Qt::Key_Escape, {}, false, false, 1, false },
        { "Escape closing a sheet", Keyboard::sheet, Qt::Key_Escape, {}, false, false, 0, false },
        { "Ctrl+W while a sheet is up", Keyboard::sheet, Qt::Key_W, Qt::ControlModifier, false, false, 0, true },
        { "Escape held down", Keyboard::nowhere, Qt::Key_Escape, {}, true, false, 0, false },
        { "Shift+Escape", Keyboard::nowhere, Qt::Key_Escape, Qt::ShiftModifier, false, false, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one scene, so the count starts from 0 each time.
        content->setProperty("cancelled", 0);
        show();
        switch (c.where) {
        case Keyboard::nowhere:
            window->contentItem()->forceActiveFocus();
            break;
        case Keyboard::field:
            part("field")->forceActiveFocus();
            break;
        case Keyboard::edit:
            part("edit")->forceActiveFocus();
            break;
        case Keyboard::sheet: {
            QObject* sheet = content->findChild<QObject*>(QStringLiteral("sheet"));
            QMetaObject::invokeMethod(sheet, "open");
            // The key must not be sent before the sheet is fully open and can take it.
            ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->property("opened").toBool(); }, 5000));
            break;
        }
        }
        if (c.autoRepeat) {
            // keyClick() sends a fresh press and release; a held key needs an event built by hand,
            // with the last argument marking it as a repeat.
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), true);
            QCoreApplication::sendEvent(window.get(), &press);
        } else {
            QTest::keyClick(window.get(), c.key, c.modifiers);
        }
        // Lets anything the key has queued happen before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(!window->isVisible(), c.closes);
        EXPECT_EQ(content->property("cancelled").toInt(), c.cancelled);
        QObject* sheet = content->findChild<QObject*>(QStringLiteral("sheet"));
        EXPECT_EQ(sheet->property("visible").toBool(), c.sheetOpen);
        // The Ctrl+W row leaves the sheet open, and it would take the keys of the rows after it.
        // Where it is already closed this changes nothing.
        QMetaObject::invokeMethod(sheet, "close");
        ASSERT_TRUE(QTest::qWaitFor([sheet] { return !sheet->property("visible").toBool(); }, 5000));
    }
}

// A window that asks before it closes is asked, and stays when it says no.
TEST_F(WindowCloseKeysTest, AWindowThatRefusesToCloseStays)
{
    struct Refusing : QObject {
        int asked = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::Close)
                return false;
            ++asked;
            // Both steps count: ignoring the event is the refusal, and returning true keeps the
            // window from handling the event itself.
            event->ignore();
            return true;
        }
    } refusing;
    window->installEventFilter(&refusing);
    show();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    // One key asks once; a refusal is not followed by another try.
    EXPECT_EQ(refusing.asked, 1);
    EXPECT_TRUE(window->isVisible());
    window->removeEventFilter(&refusing);
}

} // namespace
