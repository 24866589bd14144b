#include <PellandrineCore/screennotes/ReviewArchive.h>

#include <QtCore/QString>
#include <QtCore/QTimeZone>
#include <QtCore/QUuid>

#include <gtest/gtest.h>

using pellandrine::NormalizedPoint;
using pellandrine::ReviewArchive;
using pellandrine::ReviewPage;

namespace {

ReviewArchive reviewArchiveSample()
{
    ReviewArchive archive;
    archive.started = QDateTime(QDate(2026, 12, 17), QTime(9, 41, 5, 250), QTimeZone::utc());
    ReviewPage first { QUuid::createUuid(), {}, { { 0.1, 0.2, 0.3, 0.4 } } };
    // Typed exactly: line breaks, spaces at the ends, characters outside the basic plane.
    first.pins.append({ QUuid::createUuid(), NormalizedPoint(0.5, 0.25), QStringLiteral("  two\nlines \U0001F600 \"q\"  ") });
    first.pins.append({ QUuid::createUuid(), NormalizedPoint::unclamped(1.2, -0.1), QString() });
    const ReviewPage second { QUuid::createUuid(), {}, {} };
    archive.review.pages = { first, second };
    archive.pageID = second.id;
    return archive;
}

TEST(ReviewArchiveTest, KeepsEveryPageNoteAndHighlightAsItWas)
{
    const ReviewArchive archive = reviewArchiveSample();
    const std::optional<ReviewArchive> read = ReviewArchive::decode(archive.encode());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, archive);
    EXPECT_EQ(read->review.pinCount(), 2);
    EXPECT_EQ(ReviewArchive::pictureName(archive.review.pages[0].id),
        archive.review.pages[0].id.toString(QUuid::WithoutBraces) + ".png");
}

TEST(ReviewArchiveTest, RefusesAFileOfAnotherShapeWhole)
{
    const QByteArray good = reviewArchiveSample().encode();
    const QByteArray page = R"({"id":"6f1c2d9e-0a4b-4c1d-9e8f-2b3c4d5e6f70","pins":[],"highlights":[]})";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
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
    EXPECT_EQ(read->review.pages.size(), 1);
    EXPECT_FALSE(read->pageID);
}

} // namespace
