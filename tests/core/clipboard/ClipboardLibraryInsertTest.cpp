#include "ClipFixtures.h"

#include <PellandrineCore/clipboard/ClipboardLibrary.h>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace clip_fixtures;

namespace {

const QUuid kInsertCollection = QUuid::createUuid();

TEST(ClipboardLibraryInsert, RepeatedCopyFoldsIntoTheOldClipKeepingItsIdentityPinAndCollections)
{
    const ClipItem third = collected(pinned(text("hello", 30)), kInsertCollection);
    ClipboardLibrary library{{text("a", 10), text("b", 20), third, text("c", 40)}, {{kInsertCollection, "Work"}}};

    ClipItem again = text("hello");
    again.sourceBundleID = QStringLiteral("org.kde.kate");
    const QList<ClipItem> removed = library.insert(again, 300);

    EXPECT_TRUE(removed.isEmpty());
    ASSERT_EQ(library.items.size(), 4);
    const ClipItem& front = library.items.first();
    EXPECT_EQ(front.id, third.id);
    EXPECT_TRUE(front.isPinned);
    EXPECT_EQ(front.collectionIDs, QSet<QUuid>{kInsertCollection});
    EXPECT_EQ(front.createdAt, kNow);
    EXPECT_EQ(front.sourceBundleID, QStringLiteral("org.kde.kate"));
    EXPECT_EQ(library.items.count(front), 1);
    EXPECT_EQ(library.collections.size(), 1);
}

TEST(ClipboardLibraryInsert, ContentKeyIncludesKindAndPrefersTheImageName)
{
    ClipboardLibrary library{{text("https://example.com", 10)}, {}};
    library.insert(clip(ClipKind::link, QStringLiteral("https://example.com")), 300);
    EXPECT_EQ(library.items.size(), 2);

    ClipItem withText = image("same.png", 5);
    withText.text = QStringLiteral("caption");
    library.insert(withText, 300);
    library.insert(image("same.png"), 300);
    EXPECT_EQ(library.items.size(), 3);
    EXPECT_EQ(library.items.first().id, withText.id);
    EXPECT_EQ(library.items.first().text, std::nullopt);

    EXPECT_EQ(text("a").contentKey(), QStringLiteral("text:a"));
    EXPECT_EQ(image("x.png").contentKey(), QStringLiteral("image:x.png"));
    EXPECT_EQ(clip(ClipKind::file, std::nullopt).contentKey(), QStringLiteral("file:"));

    ClipItem captioned = image("x.png");
    captioned.text = QStringLiteral("caption");
    ClipItem textWithImageName = text("x.png");
    textWithImageName.imageFileName = QStringLiteral("x.png");
    const std::pair<ClipItem, ClipItem> pairs[] = {
        {text("a"), text("a")},
        {text("a"), text("A")},
        {text("a"), clip(ClipKind::link, QStringLiteral("a"))},
        {captioned, image("x.png")},
        {clip(ClipKind::text, std::nullopt), text("")},
        {textWithImageName, text("x.png")},
        {image("x.png"), text("x.png")},
    };
    for (const auto& [left, right] : pairs)
        EXPECT_EQ(left.hasSameContent(right), left.contentKey() == right.contentKey())
            << qPrintable(left.contentKey()) << " / " << qPrintable(right.contentKey());
}

TEST(ClipboardLibraryInsert, LimitRemovesOnlyTheOldestUnkeptClips)
{
    const ClipItem oldest = text("u3", 50);
    ClipboardLibrary library{{pinned(text("p1", 10)), text("u1", 20), text("u2", 30),
                              oldest, pinned(text("p2", 60))},
                             {}};
    const ClipItem fresh = text("u4");
    const QList<ClipItem> removed = library.insert(fresh, 3);

    EXPECT_EQ(ids(removed), QList<QUuid>{oldest.id});
    QStringList texts;
    for (const ClipItem& item : library.items)
        texts.append(*item.text);
    EXPECT_EQ(texts, (QStringList{"u4", "p1", "u1", "u2", "p2"}));
}

TEST(ClipboardLibraryInsert, LimitZeroOrBelowKeepsOnlyKeptClips)
{
    for (const int limit : {0, -5}) {
        const ClipItem older = text("old", 20);
        const ClipItem keep = collected(text("kept", 10), kInsertCollection);
        ClipboardLibrary library{{keep, older}, {}};
        const ClipItem fresh = text("new");
        const QList<ClipItem> removed = library.insert(fresh, limit);

        EXPECT_EQ(ids(removed), (QList<QUuid>{older.id, fresh.id})) << limit;
        EXPECT_EQ(ids(library.items), QList<QUuid>{keep.id}) << limit;
    }
}

TEST(ClipboardLibraryInsert, OnlyTheNewerOfTwoEqualClipsIsFolded)
{
    const ClipItem newer = text("same", 10);
    const ClipItem older = text("same", 20);
    ClipboardLibrary library{{newer, older}, {}};
    library.insert(text("same"), 300);

    ASSERT_EQ(library.items.size(), 2);
    EXPECT_EQ(library.items.at(0).id, newer.id);
    EXPECT_EQ(library.items.at(0).createdAt, kNow);
    EXPECT_EQ(library.items.at(1), older);
}

TEST(ClipboardLibraryInsert, RecopiedPinnedClipBecomesTheFirstPin)
{
    const ClipItem first = pinned(text("one", 10));
    const ClipItem second = pinned(text("two", 20));
    ClipboardLibrary library{{text("x", 5), first, second}, {}};
    library.insert(text("two"), 300);

    QList<QUuid> pins;
    for (const ClipItem& item : library.items)
        if (item.isPinned)
            pins.append(item.id);
    EXPECT_EQ(pins, (QList<QUuid>{second.id, first.id}));
}

} // namespace
