/*
 * Checks that a stored screen review comes back equal, that figures and notes beyond their bounds
 * are brought within them on reading, and that a file of the wrong shape is refused as a whole.
 * The first test encodes a sample and decodes it again; the others mostly write the JSON by hand,
 * because they need values or shapes the sample does not have. Shortened notes are reported
 * through an optional list handed to the decoder.
 */
#include <PellandrineCore/screennotes/ReviewArchive.h>

#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtCore/QUuid>

#include <gtest/gtest.h>

using pellandrine::NormalizedPoint;
using pellandrine::ReviewArchive;
using pellandrine::ReviewPage;
using pellandrine::ReviewPin;

namespace {

// Builds a review with the cases a round trip could lose: milliseconds in the start time, an empty
// note, pins on the edge of the capture, and a second page with nothing on it. That empty page is
// also the one on show.
ReviewArchive reviewArchiveSample()
{
    ReviewArchive archive;
    archive.started = QDateTime(QDate(2026, 12, 17), QTime(9, 41, 5, 250), QTimeZone::utc());
    ReviewPage first { QUuid::createUuid(), {}, { { 0.1, 0.2, 0.3, 0.4 } } };
    // Typed exactly: line breaks, spaces at the ends, characters outside the basic plane.
    first.pins.append({ QUuid::createUuid(), NormalizedPoint(0.5, 0.25), QStringLiteral("  two\nlines \U0001F600 \"q\"  ") });
    first.pins.append({ QUuid::createUuid(), NormalizedPoint(1, 0), QString() });
    const ReviewPage second { QUuid::createUuid(), {}, {} };
    archive.review.pages = { first, second };
    archive.pageID = second.id;
    return archive;
}

TEST(ReviewArchiveTest, KeepsEveryPageNoteAndHighlightAsItWas)
{
    // The ids are new on each call, so the sample is built once and kept for the comparison.
    const ReviewArchive archive = reviewArchiveSample();
    const std::optional<ReviewArchive> read = ReviewArchive::decode(archive.encode());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, archive);
    EXPECT_EQ(read->review.pinCount(), 2);
    EXPECT_EQ(ReviewArchive::pictureName(archive.review.pages[0].id),
        archive.review.pages[0].id.toString(QUuid::WithoutBraces) + ".png");
}

// A kept review is read within what it can show: every spot on the capture, every highlight
// within it, every note within its field's bound, and what was cut said, never silently.
TEST(ReviewArchiveTest, HoldsEveryFigureToTheCaptureAndEveryNoteToItsField)
{
    const QString id = QStringLiteral("7f1c2d9e-0a4b-4c1d-9e8f-2b3c4d5e6f70");
    // Wraps pins and highlights in a file with one page. Both are filled in by a single arg call,
    // so a percent sign in a note would not be taken for a place to fill.
    const auto file = [&](const QString& pins, const QString& highlights) {
        return QStringLiteral(R"({"started":"2026-12-17T09:41:05Z","pages":[{"id":"6f1c2d9e-0a4b-4c1d-9e8f-2b3c4d5e6f70","pins":[%1],"highlights":[%2]}]})")
            .arg(pins, highlights)
            .toUtf8();
    };
    // The text goes into the JSON as it is, without escaping, so the cases must not use quotes,
    // backslashes or line breaks.
    const auto pin = [&](double x, double y, const QString& text) {
        return QStringLiteral(R"({"id":"%1","x":%2,"y":%3,"text":"%4"})").arg(id).arg(x).arg(y).arg(text);
    };
    const auto highlight = [](double x, double y, double w, double h) {
        return QStringLiteral(R"({"x":%1,"y":%2,"width":%3,"height":%4})").arg(x).arg(y).arg(w).arg(h);
    };
    const QString longest(ReviewPin::kMaxTextLength, QLatin1Char('n'));
    // One visible character, but two UTF-16 units in a QString, which is the unit its length is
    // counted in.
    const QString face = QStringLiteral("😀");
    struct Case {
        const char* name;
        QByteArray bytes;
        NormalizedPoint point;
        QString text;
        pellandrine::NormalizedRect rect;
        bool cut;
    };
    // Highlights are put in order first and then clipped. Drawn from x 0.5 with width -0.25, one
    // covers 0.25 to 0.5; from y 0.25 with height -3 it covers -2.75 to 0.25, of which 0 to 0.25
    // remains. A width of 30 from 0.5 is cut at 1 and leaves 0.5. In the last row the note is one
    // unit over the limit and the limit falls between the two halves of the character, so the
    // whole character goes.
    const Case cases[] = {
        { "in range", file(pin(0.25, 0.5, "a"), highlight(0.1, 0.2, 0.3, 0.4)), NormalizedPoint(0.25, 0.5), "a",
            { 0.1, 0.2, 0.3, 0.4 }, false },
        { "a highlight 30 captures wide", file(pin(0, 0, ""), highlight(0.5, 0.25, 30, 0.5)), NormalizedPoint(0, 0), "",
            { 0.5, 0.25, 0.5, 0.5 }, false },
        { "a highlight drawn backwards and off the top",
            file(pin(0, 0, ""), highlight(0.5, 0.25, -0.25, -3)), NormalizedPoint(0, 0), "", { 0.25, 0, 0.25, 0.25 },
            false },
        { "a pin off the capture", file(pin(1.2, -40, ""), highlight(0, 0, 1, 1)), NormalizedPoint(1, 0), "",
            { 0, 0, 1, 1 }, false },
        { "a note as long as the field takes", file(pin(0, 0, longest), highlight(0, 0, 1, 1)), NormalizedPoint(0, 0),
            longest, { 0, 0, 1, 1 }, false },
        { "a note of 7 MB", file(pin(0, 0, QString(7'000'000, QLatin1Char('n'))), highlight(0, 0, 1, 1)),
            NormalizedPoint(0, 0), longest, { 0, 0, 1, 1 }, true },
        { "a note whose cut falls inside a character",
            file(pin(0, 0, longest.left(ReviewPin::kMaxTextLength - 1) + face), highlight(0, 0, 1, 1)),
            NormalizedPoint(0, 0), longest.left(ReviewPin::kMaxTextLength - 1), { 0, 0, 1, 1 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty when only figures were brought into range; a shortened note is what adds to
        // it.
        QStringList cut;
        const std::optional<ReviewArchive> read = ReviewArchive::decode(c.bytes, &cut);
        ASSERT_TRUE(read);
        const ReviewPage& page = read->review.pages.first();
        EXPECT_EQ(page.pins.first().point, c.point);
        // Compared as a plain truth value with the length as the message, so that a failure does
        // not print a text of millions of characters.
        EXPECT_TRUE(page.pins.first().text == c.text) << page.pins.first().text.size();
        EXPECT_EQ(page.highlights.first(), c.rect);
        EXPECT_EQ(!cut.isEmpty(), c.cut) << qPrintable(cut.join(';'));
    }
}

TEST(ReviewArchiveTest, RefusesAFileOfAnotherShapeWhole)
{
    const QByteArray good = reviewArchiveSample().encode();
    const QByteArray page = R"({"id":"6f1c2d9e-0a4b-4c1d-9e8f-2b3c4d5e6f70","pins":[],"highlights":[]})";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each row breaks one thing. A figure written as text is not converted, and a highlight
    // without a height gets no default: either one refuses the file, though the rest of it is well
    // formed.
    const Case cases[] = {
        { "empty", "" },
        { "cut short", good.left(good.size() / 2) },
        { "an array", "[]" },
        { "no start", R"({"pages":[]})" },
        { "pages not a list", R"({"started":"2026-12-17T09:41:05.250Z","pages":{}})" },
        { "page without id", R"({"started":"2026-12-17T09:41:05Z","pages":[{"pins":[],"highlights":[]}]})" },
        { "pin with a text figure",
            R"({"started":"2026-12-17T09:41:05Z","pages":[{"id":"6f1c2d9e-0a4b-4c1d-9e8f-2b3c4d5e6f70","pins":[{"id":"7f1c2d9e-0a4b-4c1d-9e8f-2b3c4d5e6f70","x":"1","y":0,"text":""}],"highlights":[]}]})" },
        { "highlight missing a side",
            R"({"started":"2026-12-17T09:41:05Z","pages":[{"id":"6f1c2d9e-0a4b-4c1d-9e8f-2b3c4d5e6f70","pins":[],"highlights":[{"x":0,"y":0,"width":1}]}]})" },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ReviewArchive::decode(c.bytes)) << c.name;

    // A page on show that is no page of the review is dropped, the review kept.
    const std::optional<ReviewArchive> read = ReviewArchive::decode(
        R"({"started":"2026-12-17T09:41:05Z","page":"00000000-0000-4000-8000-000000000001","pages":[)" + page + "]}");
    ASSERT_TRUE(read);
    // The page is counted as well, so that dropping the reference cannot take the page with it.
    EXPECT_EQ(read->review.pages.size(), 1);
    EXPECT_FALSE(read->pageID);
}

} // namespace
