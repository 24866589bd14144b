#include "dock/TextPages.h"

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
