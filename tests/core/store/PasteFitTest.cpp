#include <PellandrineCore/store/PasteFit.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// What of a paste fits beside what the field keeps: cut at a character, counted in code units or
// in a file's UTF-8 bytes.
TEST(PasteFitTest, CutsThePasteToTheRoomLeftAtACharacter)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // four bytes, two code units
    const struct {
        const char* what;
        qsizetype kept;
        QString pasted;
        qsizetype limit;
        bool utf8;
        QString fits;
        qsizetype leftOut;
    } cases[] = {
        {"no limit", 5, "abcdef", 0, false, "abcdef", 0},
        {"fits whole", 2, "abc", 5, false, "abc", 0},
        {"fits exactly", 2, "abc", 5, true, "abc", 0},
        {"cut to the room", 7, "abcdef", 10, false, "abc", 3},
        {"no room left", 10, "abc", 10, false, "", 3},
        {"more kept than the limit", 12, "abc", 10, true, "", 3},
        {"a two-byte letter counts two", 0, QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9"), 5, true,
         QString::fromUtf8("\xC3\xA9\xC3\xA9"), 1},
        {"a surrogate pair is never split (units)", 0, "a" + emoji, 2, false, "a", 2},
        {"a surrogate pair is never split (bytes)", 0, "a" + emoji + "b", 4, true, "a", 3},
        {"a pair that fits", 0, "a" + emoji + "b", 5, true, "a" + emoji, 1},
        {"lines of a large paste", 0, QString("line\n").repeated(1000), 1024, true, QString("line\n").repeated(204) + "line",
         5000 - 1024},
    };
    for (const auto& c : cases) {
        const PasteFit::Fit fit = PasteFit::fit(c.kept, c.pasted, c.limit, c.utf8);
        EXPECT_EQ(fit.text, c.fits) << c.what;
        EXPECT_EQ(fit.leftOut, c.leftOut) << c.what;
        if (c.limit > 0) {
            EXPECT_LE(c.kept + PasteFit::size(fit.text, c.utf8), std::max(c.limit, c.kept)) << c.what;
        }
    }
    EXPECT_EQ(PasteFit::size(QString::fromUtf8("a\xC3\xA9\xE2\x82\xAC") + emoji, true), 1 + 2 + 3 + 4);
}

// A field grown past its bound by a drop or an input method loses the end of what came in, just
// before the cursor, down to the bound: whole characters, counted as the bound counts; text already
// there before the cursor is taken from the end only when what came in is not before it.
TEST(PasteFitTest, TakesTheOverflowFromJustBeforeTheCursor)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // four bytes, two code units
    const QString e = QString::fromUtf8("\xC3\xA9"); // two bytes, one unit
    const struct {
        const char* what;
        QString text;
        qsizetype cursor;
        qsizetype limit;
        bool utf8;
        qsizetype start;
        qsizetype end;
    } cases[] = {
        {"no limit", "abcdef", 6, 0, false, 0, 0},
        {"within the bound", "abcdef", 3, 6, false, 0, 0},
        {"typed at the end", "abcdefgh", 8, 6, false, 6, 8},
        {"dropped in the middle", "abXYZcd", 5, 5, false, 3, 5},
        {"bytes of two-byte letters", "ab" + e + e + e, 5, 5, true, 3, 5},
        {"a pair is taken whole", "ab" + emoji, 4, 4, true, 2, 4},
        {"a pair is taken whole (units)", "ab" + emoji, 4, 3, false, 2, 4},
        {"too little before the cursor: the end", "abcdefgh", 1, 5, false, 5, 8},
        {"a cursor past the text", "abcdefgh", 99, 6, false, 6, 8},
    };
    for (const auto& c : cases) {
        const PasteFit::Overflow overflow = PasteFit::overflow(c.text, c.cursor, c.limit, c.utf8);
        EXPECT_EQ(overflow.start, c.start) << c.what;
        EXPECT_EQ(overflow.end, c.end) << c.what;
        // Told the text's size, the same answer.
        const PasteFit::Overflow known = PasteFit::overflow(c.text, c.cursor, c.limit, c.utf8, PasteFit::size(c.text, c.utf8));
        EXPECT_EQ(known.start, overflow.start) << c.what;
        EXPECT_EQ(known.end, overflow.end) << c.what;
        if (c.limit > 0) {
            const QString left = c.text.left(overflow.start) + c.text.mid(overflow.end);
            EXPECT_LE(PasteFit::size(left, c.utf8), c.limit) << c.what;
        }
    }
}

// A change weighed around itself alone gives what counting the whole text before and after gives,
// also where it splits a pair or makes one, at either end of the text.
TEST(PasteFitTest, WeighsAChangeByItselfAsTheWholeTextWould)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QChar high = emoji.at(0);
    const QChar low = emoji.at(1);
    const QString e = QString::fromUtf8("\xC3\xA9");
    const struct {
        const char* what;
        QString text;
        qsizetype at;
        qsizetype removed;
        QString inserted;
    } cases[] = {
        {"a letter typed", "abc", 1, 0, "x"},
        {"an emoji typed at the start", "abc", 0, 0, emoji},
        {"an emoji typed at the end", "ab" + e, 3, 0, emoji},
        {"a pair split by a letter", "a" + emoji + "b", 2, 0, "x"},
        {"the low half of a pair taken out", "a" + emoji + "b", 2, 1, {}},
        {"the high half of a pair taken out", "a" + emoji + "b", 1, 1, {}},
        {"a low half put after a lone high one", QString("a") + high + "b", 2, 0, QString(low)},
        {"a high half put before a lone low one", QString("a") + low + "b", 1, 0, QString(high)},
        {"two pairs replaced by letters", emoji + e + emoji, 0, 5, "xy"},
        {"everything taken out", emoji + "ab" + e, 0, 5, {}},
        {"nothing at all", "ab", 1, 0, {}},
    };
    for (const auto& c : cases) {
        for (const bool utf8 : {true, false}) {
            QString after = c.text;
            after.replace(c.at, c.removed, c.inserted);
            EXPECT_EQ(PasteFit::sizeChange(after, c.at, QStringView(c.text).sliced(c.at, c.removed), c.inserted.size(), utf8),
                      PasteFit::size(after, utf8) - PasteFit::size(c.text, utf8))
                << c.what << (utf8 ? " (bytes)" : " (units)");
        }
    }
}

} // namespace
