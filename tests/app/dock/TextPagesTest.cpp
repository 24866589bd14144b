#include "dock/kit/TextPages.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using quorvelle::TextPages;

namespace {

// Lines of eleven characters, "line 00000\n" on, until the text holds `size` units.
QString textPagesLines(qsizetype size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += QStringLiteral("line %1\n").arg(i, 5, 10, QLatin1Char('0'));
    return text;
}

TEST(TextPagesTest, PagesEndAfterALineAndNeverInsideACharacter)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"); // four units
    const struct {
        const char* what;
        QString text;
        qsizetype pageSize;
        QList<qsizetype> starts;
    } cases[] = {
        {"empty", {}, 8, {0}},
        {"one page exactly", "0123456789", 10, {0}},
        {"after the last line in the page's second half", "aaaa\nbbbb\ncccc\n", 8, {0, 5, 10}},
        {"a line ending in the first half is not waited for", "a\n" + QString(20, u'x'), 8, {0, 8, 16}},
        {"a character cut in two goes to the next page", "abcdefg" + smile + "hij", 8, {0, 7}},
        // Two regional indicators make one flag; an odd run pairs from its start.
        {"a flag stays whole", "abc" + flag + flag + flag, 8, {0, 7}},
        {"flags pair from the start of their run", "a" + flag + flag + flag + flag, 8, {0, 5, 13}},
        {"a letter keeps its accents", "abcdefe\u0301\u0323xyz", 8, {0, 6}},
        {"a CR LF stays on one page", "aaaaaaa\r\nbb", 8, {0, 7}},
        {"a long run of flags pairs from its start", "a" + flag.repeated(100), 300, {0, 297}},
        {"a lone CR ends a line", "aaaaa\rbbbbbb", 8, {0, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextPages::pageStarts(c.text, c.pageSize), c.starts);
    }
}

// An edit of the page shown goes into the whole text at the page's place, and the pages after it
// keep their own text.
TEST(TextPagesTest, AnEditOfThePageGoesIntoTheWholeText)
{
    TextPages pages;
    const QString text = textPagesLines(3 * TextPages::kPageSize - 100);
    pages.setText(text);
    ASSERT_EQ(pages.pageCount(), 3);
    const QList<qsizetype> starts = TextPages::pageStarts(text);
    pages.setPage(2);
    const QString last = pages.pageText();
    pages.setPage(1);
    ASSERT_EQ(pages.pageText(), text.mid(starts[1], starts[2] - starts[1]));
    QSignalSpy edited(&pages, &TextPages::edited);
    pages.editPage(QString::fromUtf8("\xC3\xA9") + pages.pageText());
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(pages.text(), text.left(starts[1]) + QString::fromUtf8("\xC3\xA9") + text.mid(starts[1]));
    EXPECT_EQ(pages.page(), 1);
    // What is not on the page, counted as a file counts it: the é is on the page.
    EXPECT_EQ(pages.sizeOutsidePage(false), text.size() - (starts[2] - starts[1]));
    pages.setPage(0);
    EXPECT_EQ(pages.sizeOutsidePage(true), text.size() + 2 - starts[1]);
    pages.setPage(2);
    EXPECT_EQ(pages.pageText(), last);
    // The same text again is no edit.
    pages.editPage(pages.pageText());
    EXPECT_EQ(edited.count(), 1);
}

// A paste longer than a page: the text is cut into pages anew and the page shown is the one where
// the paste ends, with the cursor just after it.
TEST(TextPagesTest, AReplacementShowsThePageWhereItEnds)
{
    TextPages pages;
    pages.setText("first words");
    const QString pasted = textPagesLines(5 * TextPages::kPageSize);
    const int cursor = pages.replace(5, 5, pasted);
    EXPECT_EQ(pages.text(), "first" + pasted + " words");
    ASSERT_GT(pages.pageCount(), 5);
    const QList<qsizetype> starts = TextPages::pageStarts(pages.text());
    EXPECT_EQ(starts[pages.page()] + cursor, 5 + pasted.size());
    EXPECT_LE(cursor, pages.pageText().size());
    // One that ends just where a page ends keeps the cursor at that page's end.
    pages.setText("ab");
    const QString exact = textPagesLines(TextPages::kPageSize).left(TextPages::kPageSize - 2);
    EXPECT_EQ(pages.replace(2, 2, exact), TextPages::kPageSize);
    EXPECT_EQ(pages.page(), 0);
}

// "Select all" chooses the whole text: the next edit replaces all of it, not only the page, and
// nothing outside the page counts against a bound meanwhile. Moving to another page chooses within
// a page again.
TEST(TextPagesTest, AllSelectedMakesTheNextEditReplaceTheWholeText)
{
    TextPages pages;
    pages.setText(textPagesLines(3 * TextPages::kPageSize));
    pages.setPage(1);
    pages.setAllSelected(true);
    EXPECT_EQ(pages.sizeOutsidePage(false), 0);
    pages.editPage("x");
    EXPECT_EQ(pages.text(), "x");
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_FALSE(pages.allSelected());

    pages.setText(textPagesLines(3 * TextPages::kPageSize));
    pages.setAllSelected(true);
    pages.setPage(2);
    EXPECT_FALSE(pages.allSelected());
    EXPECT_GT(pages.sizeOutsidePage(false), 0);
}

} // namespace

// Keystrokes are undone a word at a time, and every change in the order made, across pages and
// over the whole text; a new change after an undo drops what could be redone.
TEST(TextPagesTest, ChangesAreUndoneAndRedoneInOrderAcrossPages)
{
    TextPages pages;
    const QString text = textPagesLines(3 * TextPages::kPageSize - 100);
    pages.setText(text);
    ASSERT_EQ(pages.pageCount(), 3);
    pages.setPage(2);
    const QString last = pages.pageText();
    for (const char* typed : {"a", "ab", "ab ", "ab c"})
        pages.editPage(last + typed);
    pages.setPage(0);
    pages.editPage("X" + pages.pageText());
    const QString edited = "X" + text + "ab c";
    ASSERT_EQ(pages.text(), edited);
    pages.replaceAll("all");
    ASSERT_EQ(pages.text(), "all");

    QSignalSpy cursor(&pages, &TextPages::placeCursor);
    const QStringList undone{edited, text + "ab c", text + "ab ", text};
    for (const QString& expected : undone) {
        ASSERT_TRUE(pages.undo());
        EXPECT_EQ(pages.text(), expected);
    }
    EXPECT_FALSE(pages.undo());
    // The page where the last undo was, the cursor where "ab " was taken out.
    EXPECT_EQ(pages.page(), 2);
    EXPECT_EQ(cursor.last().at(0).toInt(), pages.pageText().size());
    for (auto expected = undone.crbegin() + 1; expected != undone.crend(); ++expected) {
        ASSERT_TRUE(pages.redo());
        EXPECT_EQ(pages.text(), *expected);
    }
    ASSERT_TRUE(pages.redo());
    EXPECT_EQ(pages.text(), "all");
    EXPECT_FALSE(pages.redo());

    pages.undo();
    pages.undo();
    pages.editPage(pages.pageText() + "!");
    EXPECT_FALSE(pages.redo());
    ASSERT_TRUE(pages.undo());
    EXPECT_EQ(pages.text(), text + "ab c");
    // Text from outside starts the history again.
    pages.setText("other");
    EXPECT_FALSE(pages.undo());
}

// The editor is given every line end as a line feed (and gives back a no-break space as a space);
// the text keeps its own, an edit goes in at its place, and a line end typed or pasted is written
// as the text writes its first one.
TEST(TextPagesTest, TheTextKeepsItsOwnLineEnds)
{
    TextPages pages;
    const QString text = QString::fromUtf8("one\r\ntwo\rthree\u00A0four\u2028five\r\n");
    pages.setText(text);
    EXPECT_EQ(pages.pageText(), QString::fromUtf8("one\ntwo\nthree four\nfive\n"));
    QSignalSpy edited(&pages, &TextPages::edited);
    pages.editPage(pages.pageText());
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(pages.text(), text);

    pages.editPage(QString::fromUtf8("one\ntwo\nX three four\nfive\n"));
    pages.editPage(pages.pageText() + "six\n");
    EXPECT_EQ(pages.text(), QString::fromUtf8("one\r\ntwo\rX three\u00A0four\u2028five\r\nsix\r\n"));
    pages.replace(4, 7, "a\nb");
    EXPECT_EQ(pages.text(), QString::fromUtf8("one\r\na\r\nb\rX three\u00A0four\u2028five\r\nsix\r\n"));
    // Four CR LF pairs are in the text but not in the editor.
    EXPECT_EQ(pages.sizeOutsidePage(false), 4);
    for (int i = 0; i < 3; ++i)
        pages.undo();
    EXPECT_EQ(pages.text(), text);

    // A note of lone CRs writes a lone CR; one without line ends, a line feed.
    pages.setText("a\rb");
    pages.editPage("a\nb\n");
    EXPECT_EQ(pages.text(), "a\rb\r");
    pages.setText("ab");
    EXPECT_EQ(pages.withOwnLineEnds("c\r\nd"), "c\nd");
}
