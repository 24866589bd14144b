#include "support/FakePasteboard.h"
#include "support/ViewHarness.h"

#include "dock/kit/PasteGuard.h"
#include "dock/kit/PlainTextEditor.h"

#include <PellandrineCore/store/ShownText.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QInputMethodEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>


using quorvelle::PasteGuard;
using testing_support::FakePasteboard;
using testing_support::ViewHarness;

namespace {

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
    (void)QTest::qWaitFor([&] { return input->property("text").toString() == "aXYb"; }, 3000);
    EXPECT_EQ(input->property("text").toString(), "aXYb");
    EXPECT_EQ(pasted.count(), 1);
    EXPECT_GE(edited.count(), 1);

    // An owner that never answers: nothing is pasted and nothing waits on the main thread.
    pasteboard.answerDelay = {};
    pasteboard.unanswered = true;
    QTest::keySequence(input->window(), QKeySequence::Paste);
    (void)QTest::qWaitFor([&] { return pasted.count() == 2; }, 3000);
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
        (void)QTest::qWaitFor([&] { return pasted.count() == 1; }, 3000);
        ASSERT_EQ(pasted.count(), 1);
        EXPECT_EQ(field->property("text").toString(), "abPQ");
        EXPECT_EQ(field->property("selectedText").toString(), "");

        // A silent owner: nothing is pasted, nothing waits on the main thread.
        pasteboard.answerDelay = {};
        pasteboard.unanswered = true;
        QTest::mouseClick(window, Qt::MiddleButton, {}, end);
        (void)QTest::qWaitFor([&] { return pasted.count() == 2; }, 3000);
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

// Qt wraps a run with nowhere to break at words in time that grows with the square of its length
// (minutes for a megabyte). A wrapping editor follows the guard's `wrapsAnywhere`, and a paste that
// brings such a run, alone or joined to the text at the cursor, turns it before the text goes in;
// once the run is gone the editor wraps at words again.
TEST(PasteGuardTest, ARunWithNowhereToBreakIsWrappedAnywhereFromBeforeItGoesIn)
{
    FakePasteboard pasteboard;
    PasteGuard::setPasteboard(&pasteboard);
    ViewHarness harness;
    QQuickItem* view = harness.load(R"(
import QtQuick
import QtQuick.Controls
import Quorvelle
TextArea {
    width: 300
    PasteGuard.enabled: true
    wrapMode: PasteGuard.wrapsAnywhere ? TextEdit.WrapAnywhere : TextEdit.Wrap
    // The wrap mode each change of the text was laid out with.
    property var modes: []
    onTextChanged: modes.push(wrapMode)
}
)");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "paste-guard-wrap", QSize(300, 200)).isEmpty());
    auto* guard = qobject_cast<PasteGuard*>(qmlAttachedPropertiesObject<PasteGuard>(view, false));
    ASSERT_NE(guard, nullptr);
    const int anywhere = 3; // TextEdit.WrapAnywhere
    const int atWords = 4; // TextEdit.Wrap
    const qsizetype run = pellandrine::ShownText::kMaxWordWrapRun;
    const QString half(run / 2, u'x');
    const struct {
        const char* what;
        QString before;
        int cursor;
        // How much the paste replaces after the cursor.
        int selected;
        QString pasted;
        bool anywhere;
    } cases[] = {
        {"words", "typed ", 6, 0, QString("word ").repeated(2000), false},
        {"a run of its own", "typed ", 6, 0, QString(run + 1, u'y'), true},
        {"a short paste over the space between two runs", half + " " + half, int(half.size()), 1, "zz", true},
        {"a run as long as may still wrap at words", {}, 0, 0, QString(run, u'y'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->setProperty("text", c.before);
        QMetaObject::invokeMethod(view, "select", Q_ARG(int, c.cursor), Q_ARG(int, c.cursor + c.selected));
        ASSERT_EQ(view->property("wrapMode").toInt(), atWords);
        view->setProperty("modes", QVariantList{});
        pasteboard.copyText(c.pasted);
        QSignalSpy pasted(guard, &PasteGuard::pasted);
        guard->paste();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pasted.count() == 1; }, 10000));
        // The paste's own change (after the selection's removal, which holds no run) was laid out so.
        const QVariantList modes = view->property("modes").toList();
        ASSERT_FALSE(modes.isEmpty());
        EXPECT_EQ(modes.constLast().toInt(), c.anywhere ? anywhere : atWords);
        EXPECT_EQ(guard->wrapsAnywhere(), c.anywhere);
        // All of it typed over: at words again.
        view->forceActiveFocus();
        QMetaObject::invokeMethod(view, "selectAll");
        QTest::keyClick(view->window(), Qt::Key_A);
        QTest::keyClick(view->window(), Qt::Key_B);
        EXPECT_EQ(view->property("text").toString(), "ab");
        EXPECT_EQ(view->property("wrapMode").toInt(), atWords);
    }
    PasteGuard::setPasteboard(nullptr);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Text that comes in by a route no paste guards, an input method's commit here (a drop goes the
// same way), is held to the field's bound as it arrives: the end of what came in is taken out,
// whole characters counted as the file counts them, and the notice says how much stayed.
TEST(PasteGuardTest, TextFromAnInputMethodIsHeldToTheBound)
{
    PasteGuard::setPasteboard(nullptr);
    ViewHarness harness;
    // Qt's own field, whose text the guard counts, and the editor of a long text, which tells the
    // guard each change and is weighed by the changes alone.
    QQuickItem* view = harness.load(R"(
import QtQuick
import QtQuick.Controls
import Quorvelle
Column {
    width: 300
    TextArea {
        objectName: "area"
        width: 300
        PasteGuard.enabled: true
        PasteGuard.limit: 10
        PasteGuard.limitInUtf8: true
    }
    PlainTextEditor {
        objectName: "editor"
        width: 300
        height: 40
        PasteGuard.enabled: true
        PasteGuard.limit: 10
        PasteGuard.limitInUtf8: true
    }
}
)");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(view, "paste-guard-bound", QSize(300, 100)).isEmpty());
    const QString e = QString::fromUtf8("\xC3\xA9"); // two bytes in the file
    const QString emoji = QString::fromUtf8("\xF0\x9F\x92\xBB"); // four bytes, two units
    const struct {
        const char* what;
        int cursor;
        QString committed;
        QString text;
        QString notice;
    } cases[] = {
        {"typed within the bound", 0, "abc", "abc", {}},
        {"the end of a commit past it", 3, "d" + e + "fghijkl", "abcd" + e + "fghi",
         "Added 6 of 9 characters: the rest does not fit here."},
        {"a commit in the middle of a full field", 2, "XYZ", "abcd" + e + "fghi",
         "Added 0 of 3 characters: the rest does not fit here."},
        {"an emoji where one byte was made room for", 1, "Q" + emoji, "aQcd" + e + "fghi",
         "Added 1 of 3 characters: the rest does not fit here."},
    };
    for (const char* name : {"area", "editor"}) {
        QQuickItem* field = view->findChild<QQuickItem*>(name);
        ASSERT_NE(field, nullptr) << name;
        field->forceActiveFocus();
        auto* guard = qobject_cast<PasteGuard*>(qmlAttachedPropertiesObject<PasteGuard>(field, false));
        ASSERT_NE(guard, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            if (QString(c.what).startsWith("an emoji")) {
                // One byte of room: the "b" goes.
                field->setProperty("cursorPosition", 2);
                QInputMethodEvent backspace;
                backspace.setCommitString({}, -1, 1);
                QCoreApplication::sendEvent(field, &backspace);
            }
            field->setProperty("cursorPosition", c.cursor);
            QInputMethodEvent commit;
            commit.setCommitString(c.committed);
            QCoreApplication::sendEvent(field, &commit);
            EXPECT_EQ(field->property("text").toString(), c.text);
            EXPECT_EQ(guard->notice(), c.notice);
        }
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A paste into the editor of a long text goes in cut to the bound, in the text's own line ends and
// as one step that Ctrl+Z takes back whole, the cursor after it; text dropped on it the same, at the
// drop. A one-line field's paste is cut to its maximumLength before the field sees it.
TEST(PasteGuardTest, APasteIntoTheLongTextEditorIsOneStepInItsLineEndsAndAOneLineFieldTakesItsMaximum)
{
    FakePasteboard pasteboard;
    PasteGuard::setPasteboard(&pasteboard);
    ViewHarness harness;
    QQuickItem* view = harness.load(R"(
import QtQuick
import Quorvelle
Column {
    width: 300
    PlainTextEditor {
        objectName: "area"; width: 300; height: 200
        PasteGuard.enabled: true
        PasteGuard.limit: 100000
        PasteGuard.limitInUtf8: true
        Component.onCompleted: load("first\r\nwords")
    }
    TextInput { objectName: "line"; width: 300; height: 20; PasteGuard.enabled: true }
}
)");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    auto* area = view->findChild<PlainTextEditor*>("area");
    QQuickItem* line = view->findChild<QQuickItem*>("line");
    ASSERT_TRUE(area && line);
    const auto pasteInto = [&](QQuickItem* field, const QString& text) {
        pasteboard.copyText(text);
        auto* guard = qobject_cast<PasteGuard*>(qmlAttachedPropertiesObject<PasteGuard>(field, false));
        QSignalSpy pasted(guard, &PasteGuard::pasted);
        guard->paste();
        EXPECT_TRUE(QTest::qWaitFor([&] { return pasted.count() == 1; }, 10000));
        return guard;
    };

    QString lines;
    for (int i = 0; lines.size() < 200000; ++i)
        lines += QStringLiteral("line %1\n").arg(i, 6, 10, QLatin1Char('0'));
    QString ownLines = lines;
    ownLines.replace("\n", "\r\n");
    // "fir|st" chosen: the paste takes its place.
    area->select(3, 5);
    PasteGuard* guard = pasteInto(area, lines);
    const QString pastedPart = ownLines.left(100000 - 10);
    EXPECT_EQ(area->text().toUtf8().size(), 100000);
    EXPECT_EQ(area->text(), "fir" + pastedPart + "\r\nwords");
    EXPECT_EQ(area->cursorPosition(), 3 + pastedPart.size());
    EXPECT_EQ(guard->notice(), QStringLiteral("Pasted %1 of %2 characters: the rest does not fit here.")
                                   .arg(QLocale().toString(pastedPart.size()), QLocale().toString(ownLines.size())));
    ASSERT_FALSE(harness.render(view, "paste-guard-long-text", QSize(300, 220)).isEmpty());
    EXPECT_TRUE(area->undo());
    EXPECT_EQ(area->text(), "first\r\nwords");
    EXPECT_TRUE(area->redo());
    EXPECT_EQ(area->text(), "fir" + pastedPart + "\r\nwords");

    // Dropped on the editor: the same way in, at the drop.
    area->load("first words");
    auto* dropped = new QMimeData;
    dropped->setText(lines);
    QDropEvent drop(QPointF(0, 2), Qt::CopyAction | Qt::MoveAction, dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(area, &drop);
    delete dropped;
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(area->text(), lines.left(100000 - 11) + "first words");

    guard = pasteInto(line, QString(100000, u'y'));
    EXPECT_EQ(line->property("text").toString(), QString(32767, u'y'));
    EXPECT_EQ(guard->notice(), "Pasted 32,767 of 100,000 characters: the rest does not fit here.");
    PasteGuard::setPasteboard(nullptr);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
