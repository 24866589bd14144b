#include "support/FakePasteboard.h"
#include "support/ViewHarness.h"

#include "dock/PasteGuard.h"

#include <QtCore/QDeadlineTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using quorvelle::PasteGuard;
using testing_support::FakePasteboard;
using testing_support::ViewHarness;

namespace {

// Spins the event loop until `done` or the time is up.
void pasteGuardWaitFor(const std::function<bool()>& done, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
}

// Each kind of text field we use, guarded, and one left as Qt makes it.
constexpr const char* kPasteGuardFields = R"(
import QtQuick
import QtQuick.Controls
import Quorvelle
Column {
    width: 300
    TextInput { objectName: "input"; width: 300; height: 20; PasteGuard.enabled: true; text: "ab" }
    TextEdit { objectName: "edit"; width: 300; height: 20; PasteGuard.enabled: true }
    TextField { objectName: "field"; width: 300; PasteGuard.enabled: true }
    TextArea { objectName: "area"; width: 300; PasteGuard.enabled: true }
    TextInput { objectName: "unguarded"; width: 300; height: 20 }
}
)";

// Qt's text fields ask the clipboard whether they could paste on every clipboard change, hidden or
// not, and wait seconds on an owner that does not answer. A guarded field listens to no clipboard
// signal, and its paste key reads through the pasteboard's worker and inserts the text.
TEST(PasteGuardTest, GuardedFieldsNeverAskTheClipboardAndPasteThroughTheWorker)
{
    FakePasteboard pasteboard;
    PasteGuard::setPasteboard(&pasteboard);
    ViewHarness harness;
    QQuickItem* view = harness.load(kPasteGuardFields);
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const char* name : {"input", "edit", "field", "area"}) {
        SCOPED_TRACE(name);
        QObject* field = view->findChild<QObject*>(name);
        ASSERT_NE(field, nullptr);
        EXPECT_FALSE(QObject::disconnect(clipboard, nullptr, field, nullptr));
    }
    // The check shows the fault: left as Qt makes it, a field listens.
    EXPECT_TRUE(QObject::disconnect(clipboard, nullptr, view->findChild<QObject*>("unguarded"), nullptr));

    ASSERT_FALSE(harness.render(view, "paste-guard", QSize(300, 200)).isEmpty());
    auto* input = view->findChild<QQuickItem*>("input");
    input->forceActiveFocus();
    input->setProperty("cursorPosition", 1);
    pasteboard.copyText("XY");
    pasteboard.answerDelay = std::chrono::milliseconds(200);
    PasteGuard* guard = qobject_cast<PasteGuard*>(qmlAttachedPropertiesObject<PasteGuard>(input, false));
    ASSERT_NE(guard, nullptr);
    QSignalSpy pasted(guard, &PasteGuard::pasted);
    QSignalSpy edited(input, SIGNAL(textEdited()));
    QTest::keySequence(input->window(), QKeySequence::Paste);
    // Not yet: the owner answers on the worker while the main thread goes on.
    EXPECT_EQ(input->property("text").toString(), "ab");
    pasteGuardWaitFor([&] { return input->property("text").toString() == "aXYb"; });
    EXPECT_EQ(input->property("text").toString(), "aXYb");
    EXPECT_EQ(pasted.count(), 1);
    EXPECT_GE(edited.count(), 1);

    // An owner that never answers: nothing is pasted and nothing waits on the main thread.
    pasteboard.answerDelay = {};
    pasteboard.unanswered = true;
    QTest::keySequence(input->window(), QKeySequence::Paste);
    pasteGuardWaitFor([&] { return pasted.count() == 2; });
    EXPECT_EQ(pasted.count(), 2);
    EXPECT_EQ(input->property("text").toString(), "aXYb");
    PasteGuard::setPasteboard(nullptr);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A middle click pastes the selection: Qt's fields read it there and then, waiting seconds on a
// silent owner. Guarded, each kind of field places its cursor where the click was and inserts the
// selection's text once the worker has read it, leaving its own selected text in place.
TEST(PasteGuardTest, AMiddleClickPastesTheSelectionThroughTheWorker)
{
    FakePasteboard pasteboard;
    pasteboard.copyText("clipboard");
    pasteboard.selection = {{"text/plain;charset=utf-8", "PQ"}};
    PasteGuard::setPasteboard(&pasteboard);
    ViewHarness harness;
    QQuickItem* view = harness.load(kPasteGuardFields);
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "paste-guard-middle", QSize(300, 200)).isEmpty());
    QQuickWindow* window = view->window();
    for (const char* name : {"input", "edit", "field", "area"}) {
        SCOPED_TRACE(name);
        auto* field = view->findChild<QQuickItem*>(name);
        ASSERT_NE(field, nullptr);
        // As Qt makes them on a desktop with a selection to paste (X11); the offscreen platform has
        // none, so its fields leave the middle button alone.
        field->setAcceptedMouseButtons(Qt::LeftButton | Qt::MiddleButton);
        field->setProperty("text", "ab");
        QMetaObject::invokeMethod(field, "select", Q_ARG(int, 0), Q_ARG(int, 1));
        auto* guard = qobject_cast<PasteGuard*>(qmlAttachedPropertiesObject<PasteGuard>(field, false));
        ASSERT_NE(guard, nullptr);
        QSignalSpy pasted(guard, &PasteGuard::pasted);
        // Past the end of the text: the cursor goes to its end.
        const QPoint end = field->mapToScene(QPointF(field->width() - 4, field->height() / 2)).toPoint();

        pasteboard.answerDelay = std::chrono::milliseconds(200);
        QTest::mouseClick(window, Qt::MiddleButton, {}, end);
        // Not yet: the owner answers on the worker while the main thread goes on.
        EXPECT_EQ(field->property("text").toString(), "ab");
        pasteGuardWaitFor([&] { return pasted.count() == 1; });
        ASSERT_EQ(pasted.count(), 1);
        EXPECT_EQ(field->property("text").toString(), "abPQ");
        EXPECT_EQ(field->property("selectedText").toString(), "");

        // A silent owner: nothing is pasted, nothing waits on the main thread.
        pasteboard.answerDelay = {};
        pasteboard.unanswered = true;
        QTest::mouseClick(window, Qt::MiddleButton, {}, end);
        pasteGuardWaitFor([&] { return pasted.count() == 2; });
        EXPECT_EQ(pasted.count(), 2);
        EXPECT_EQ(field->property("text").toString(), "abPQ");
        pasteboard.unanswered = false;
    }
    // A desktop without such a selection: the click pastes nothing, and says so.
    pasteboard.hasSelection = false;
    auto* input = view->findChild<QQuickItem*>("input");
    auto* guard = qobject_cast<PasteGuard*>(qmlAttachedPropertiesObject<PasteGuard>(input, false));
    QSignalSpy pasted(guard, &PasteGuard::pasted);
    QTest::mouseClick(window, Qt::MiddleButton, {}, input->mapToScene(QPointF(4, 4)).toPoint());
    EXPECT_EQ(pasted.count(), 1);
    EXPECT_EQ(input->property("text").toString(), "abPQ");
    PasteGuard::setPasteboard(nullptr);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
