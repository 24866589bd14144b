#include "support/ViewHarness.h"

#include "dock/kit/PlainTextEditor.h"

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThreadPool>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using quorvelle::PlainTextEditor;
using testing_support::ViewHarness;

namespace {

// A flag: two regional indicators, one character as the user sees it.
QString germanFlag()
{
    return QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
}

// One line: words ("word0001 ") up to `words` units, `flags` flags, then words ("more0001 ") up to
// `total` units.
QString wordsAndFlags(qsizetype words, int flags, qsizetype total)
{
    QString text;
    for (int i = 0; text.size() < words; ++i)
        text += QStringLiteral("word%1 ").arg(i % 10000, 4, 10, QLatin1Char('0'));
    text += germanFlag().repeated(flags);
    for (int i = 0; text.size() < total; ++i)
        text += QStringLiteral("more%1 ").arg(i % 10000, 4, 10, QLatin1Char('0'));
    return text;
}

// Edits anywhere in a line many runs long (words, a row of flags, a line end put in and taken out,
// a paste of many runs, a long deletion) keep what is shown in step with the text: after each, the
// caret is drawn where the text's caret is at every character around the edit, as Right steps over
// them one by one, and the text is what the edits made. A run left at its old place or length
// after an edit puts the caret on screen somewhere else.
TEST(PlainTextEditorTest, EditsInALongLineKeepTheScreenInStepWithTheText)
{
    ViewHarness harness;
    QQuickItem* view = harness.load(R"(
import QtQuick
import Quorvelle
PlainTextEditor { width: 300; height: 200; font.pixelSize: 13; padding: 8 }
)");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    auto* editor = qobject_cast<PlainTextEditor*>(view);
    ASSERT_NE(editor, nullptr);
    const QString flag = germanFlag();
    const QString text = wordsAndFlags(12000, 100, 20000);
    editor->load(text);
    const qsizetype flags = text.indexOf(flag);
    const struct {
        const char* what;
        qsizetype at;
        qsizetype removed;
        QString inserted;
    } edits[] = {
        // The flags first, where the text before them is still as it was made.
        {"a flag taken out of the row", flags + 40, 4, {}},
        {"a letter among the flags", flags + 80, 0, "y"},
        {"a letter in the middle of a run", 5003, 0, "x"},
        {"a word taken out where a run may end", 1018, 12, {}},
        {"a line end put in", 2050, 0, "\n"},
        {"the line end taken out again", 2050, 1, {}},
        {"a paste of many runs", 7000, 0, QStringLiteral("pasted words ").repeated(400)},
        {"a long stretch taken out", 3000, 6000, {}},
        {"a letter at the very start", 0, 0, "z"},
    };
    QString expected = text;
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        editor->replace(int(edit.at), int(edit.at + edit.removed), edit.inserted);
        expected.replace(edit.at, edit.removed, edit.inserted);
        ASSERT_EQ(editor->text(), expected);
        // From a character's start: eight units back is one in words and among flags alike.
        editor->setCursorPosition(int(std::max<qsizetype>(0, edit.at - 8)));
        while (editor->cursorPosition() < edit.at + edit.inserted.size() + 6) {
            const QRectF caret = editor->cursorRectangle();
            ASSERT_TRUE(caret.top() >= 0 && caret.bottom() <= editor->height()) << "at " << editor->cursorPosition();
            EXPECT_EQ(editor->positionAt(caret.center().x(), caret.center().y()), editor->cursorPosition());
            const int before = editor->cursorPosition();
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(editor, &right);
            ASSERT_GT(editor->cursorPosition(), before);
        }
        // The runs past the edit moved with it: the text's end is drawn where it is.
        editor->setCursorPosition(editor->length());
        const QRectF end = editor->cursorRectangle();
        EXPECT_EQ(editor->positionAt(end.center().x(), end.center().y()), editor->length());
    }
    ASSERT_FALSE(harness.render(view, "plain-text-editor-long-line", QSize(300, 200)).isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A paragraph that wraps over many lines, scrolled so that only its last lines show at the top: its
// hidden lines stay out of the padding above the text, and nothing is drawn in the padding below
// either. The editor draws white on the window's dark background; a text pixel in the padding is
// one lighter than that background.
TEST(PlainTextEditorTest, APartlyScrolledParagraphStaysOutOfThePadding)
{
    ViewHarness harness;
    QQuickItem* view = harness.load(R"(
import QtQuick
import Quorvelle
PlainTextEditor { width: 300; height: 200; font.pixelSize: 13; padding: 8; color: "white" }
)");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    auto* editor = qobject_cast<PlainTextEditor*>(view);
    ASSERT_NE(editor, nullptr);
    QString text = QStringLiteral("Wrapping words of a long paragraph ").repeated(30) + u'\n';
    const qsizetype paragraphEnd = text.size();
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    editor->load(text);
    // The caret a few lines below the paragraph, coming from the start: the screen ends at the
    // caret, its top inside the paragraph.
    editor->setCursorPosition(0);
    editor->setCursorPosition(int(paragraphEnd + 5 * 8));
    const QRectF caret = editor->cursorRectangle();
    ASSERT_GT(caret.top(), 8) << "the caret should be on screen";
    // The paragraph shows at the top, part of it above the screen.
    ASSERT_LT(editor->positionAt(20, 8 + 2), paragraphEnd);
    ASSERT_GT(editor->positionAt(20, 8 + 2), 40);
    const QString path = harness.render(view, "plain-text-editor-scrolled-paragraph", QSize(300, 200), "#1c1c1e");
    ASSERT_FALSE(path.isEmpty());
    const QImage shot = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    const qreal ratio = qreal(shot.height()) / 200;
    const auto inked = [&](int from, int to) {
        int count = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += qGray(shot.pixel(x, y)) > qGray(QColor("#1c1c1e").rgb()) + 24;
        return count;
    };
    const int padding = int(8 * ratio);
    EXPECT_EQ(inked(0, padding), 0) << "the paragraph's hidden lines drew above the text";
    EXPECT_EQ(inked(shot.height() - padding, shot.height()), 0) << "a line drew below the text";
    // The text itself is drawn.
    EXPECT_GT(inked(padding, shot.height() - padding), 0);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A jump into a screen of flags (Ctrl+Home from the end of 8,000) is drawn over the frames after
// the key, each frame laying out no more than its share: once no more frames come, every line of
// the screen is drawn. Were the runs left over never asked for again, the screen would stay blank
// below the first of them.
TEST(PlainTextEditorTest, AJumpIntoFlagsIsDrawnWholeOverTheNextFrames)
{
    ViewHarness harness;
    QQuickItem* view = harness.load(R"(
import QtQuick
import Quorvelle
PlainTextEditor { width: 300; height: 200; font.pixelSize: 13; padding: 8; color: "white" }
)");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    auto* editor = qobject_cast<PlainTextEditor*>(view);
    ASSERT_NE(editor, nullptr);
    editor->load(germanFlag().repeated(8000));
    ASSERT_FALSE(harness.render(view, "plain-text-editor-flags-end", QSize(300, 200), "#1c1c1e").isEmpty());
    QQuickWindow* window = view->window();
    ASSERT_NE(window, nullptr);
    // Counted where the frame is drawn, which may be the scene graph's own thread.
    std::atomic<int> frames = 0;
    QObject::connect(window, &QQuickWindow::afterRendering, window, [&frames] { ++frames; }, Qt::DirectConnection);
    editor->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(editor->cursorPosition(), 0);
    // The frames the jump asks for have all come: none for half a second.
    int seen = -1;
    QElapsedTimer still;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (frames != seen) {
            seen = frames;
            still.start();
        }
        return still.elapsed() > 500;
    }, 30000));
    const QString path = harness.grab("plain-text-editor-flags-start");
    ASSERT_FALSE(path.isEmpty());
    const QImage shot = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    const qreal ratio = qreal(shot.height()) / 200;
    const qreal line = editor->cursorRectangle().height();
    const auto inked = [&](int from, int to) {
        int count = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixel(x, y) != QColor("#1c1c1e").rgb();
        return count;
    };
    for (int i = 0; 8 + (i + 1) * line <= 200 - 8; ++i)
        EXPECT_GT(inked(int((8 + i * line) * ratio), int((8 + (i + 1) * line) * ratio)), 0) << "line " << i << " is blank";
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A long text opens on its end with the runs of its last screens only, the runs before them made in
// the background. Whether the keys come at once (before the background is done) or after, every
// movement and edit acts on the whole text: Ctrl+Home shows its first line, the caret is drawn where
// it is at every character around where the runs first made start, Backspace there joins the two
// sides, and the scroll bar reads the whole text. Notes of many lines, of CR LF lines, and of one
// line with a row of flags where the first runs start.
TEST(PlainTextEditorTest, ALongTextOpensOnItsEndAndActsAsOneText)
{
    const QString flag = germanFlag();
    QString lines;
    for (int i = 0; i < 3000; ++i)
        lines += QStringLiteral("line %1\n").arg(i, 4, 10, QLatin1Char('0'));
    QString crlf = lines;
    crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    // The flags from before to after where the first runs may start (64K units before the end).
    const QString oneLine = wordsAndFlags(80000, 2000, 160000);
    const qsizetype flagsAt = oneLine.indexOf(flag);
    const struct {
        const char* what;
        QString text;
        // Around where the first runs start: the caret walks over it.
        qsizetype from;
        qsizetype to;
    } notes[] = {
        {"short lines", lines, lines.size() - 1026 * 10, lines.size() - 1022 * 10},
        {"CR LF lines", crlf, crlf.size() - 1026 * 11, crlf.size() - 1022 * 11},
        {"one line", oneLine, oneLine.size() - 64 * 1024 - 40, oneLine.size() - 64 * 1024 + 40},
    };
    ASSERT_LT(flagsAt, oneLine.size() - 64 * 1024 - 40);
    for (const auto& note : notes) {
        for (const bool waited : {false, true}) {
            SCOPED_TRACE(std::string(note.what) + (waited ? ", keys after the background" : ", keys at once"));
            ViewHarness harness;
            QQuickItem* view = harness.load(R"(
import QtQuick
import Quorvelle
PlainTextEditor { width: 300; height: 200; font.pixelSize: 13; padding: 8 }
)");
            ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
            // Never put in a window, the view is the test's to delete.
            const std::unique_ptr<QQuickItem> owned(view);
            auto* editor = qobject_cast<PlainTextEditor*>(view);
            ASSERT_NE(editor, nullptr);
            editor->load(note.text);
            ASSERT_EQ(editor->cursorPosition(), note.text.size());
            const auto send = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                QKeyEvent press(QEvent::KeyPress, key, modifiers);
                QCoreApplication::sendEvent(editor, &press);
            };
            if (waited) {
                QThreadPool::globalInstance()->waitForDone();
                QCoreApplication::processEvents();
            }
            // At the end, the scroll bar at its foot.
            EXPECT_NEAR(editor->scrollShare() + editor->visibleShare(), 1.0, 0.01);
            send(Qt::Key_Home, Qt::ControlModifier);
            EXPECT_EQ(editor->cursorPosition(), 0);
            EXPECT_EQ(editor->positionAt(8 + 1, 8 + 2), 0) << "the first line is not at the top";
            EXPECT_NEAR(editor->scrollShare(), 0.0, 0.001);
            editor->setCursorPosition(int(note.from));
            while (editor->cursorPosition() < note.to) {
                const QRectF caret = editor->cursorRectangle();
                ASSERT_TRUE(caret.top() >= 0 && caret.bottom() <= editor->height()) << "at " << editor->cursorPosition();
                ASSERT_EQ(editor->positionAt(caret.center().x(), caret.center().y()), editor->cursorPosition());
                const int before = editor->cursorPosition();
                send(Qt::Key_Right);
                ASSERT_GT(editor->cursorPosition(), before);
            }
            // Every character on the way back is one Backspace takes whole.
            QString expected = note.text;
            while (editor->cursorPosition() > note.from) {
                const int at = editor->cursorPosition();
                send(Qt::Key_Backspace);
                ASSERT_LT(editor->cursorPosition(), at);
                expected.remove(editor->cursorPosition(), at - editor->cursorPosition());
            }
            ASSERT_EQ(editor->text(), expected);
            ASSERT_FALSE(editor->text().contains(flag.right(2) + flag.right(2))) << "a flag was split";
            send(Qt::Key_End, Qt::ControlModifier);
            EXPECT_EQ(editor->cursorPosition(), expected.size());
            const QRectF end = editor->cursorRectangle();
            EXPECT_EQ(editor->positionAt(end.center().x(), end.center().y()), expected.size());
            EXPECT_NEAR(editor->scrollShare() + editor->visibleShare(), 1.0, 0.01);
            send(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(editor->text(), note.text);
            EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
        }
    }
}

} // namespace
