#include "ClipFixtures.h"

#include <PellandrineCore/clipboard/ClipCleanup.h>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace clip_fixtures;

namespace {

constexpr double kDay = 86400;
const QUuid kCollection = QUuid::createUuid();

TEST(ClipCleanupTest, OlderThanKeepsTheClipThatIsExactlyThatOld)
{
    const ClipItem exactly = text("a", kDay);
    const ClipItem oneMore = text("b", kDay + 1);
    const ClipItem pinnedOld = pinned(text("c", 10 * kDay));
    const QList<ClipItem> clips{text("new", 5), exactly, oneMore, pinnedOld};
    EXPECT_EQ(ids(ClipCleanup::olderThan(kDay).apply(clips, kNow)), QList<QUuid>{oneMore.id});
    EXPECT_EQ(ids(ClipCleanup::olderThan(kDay).apply(clips, kNow.addSecs(1))), (QList<QUuid>{exactly.id, oneMore.id}));
}

TEST(ClipCleanupTest, MatchingAndAllNeverChooseKeptClips)
{
    const ClipItem loose = image("a.png", 10);
    const ClipItem pinnedImage = pinned(image("b.png", 20));
    const ClipItem inCollection = collected(text("x", 30), kCollection);
    const ClipItem plain = text("y", 40);
    const QList<ClipItem> clips{loose, pinnedImage, inCollection, plain};

    EXPECT_TRUE(ClipCleanup::matching(ClipFilter::pinned()).apply(clips, kNow).isEmpty());
    EXPECT_TRUE(ClipCleanup::matching(ClipFilter::collection(kCollection)).apply(clips, kNow).isEmpty());
    EXPECT_EQ(ids(ClipCleanup::matching(ClipFilter::kind(ClipKind::image)).apply(clips, kNow)), QList<QUuid>{loose.id});
    EXPECT_EQ(ids(ClipCleanup::all().apply(clips, kNow)), (QList<QUuid>{loose.id, plain.id}));
    EXPECT_TRUE(ClipCleanup::all().apply({pinnedImage, inCollection}, kNow).isEmpty());
}

TEST(ClipCleanupTest, RulesAreEqualByCaseAndPayload)
{
    EXPECT_EQ(ClipCleanup::olderThan(kDay), ClipCleanup::olderThan(86400.0));
    EXPECT_NE(ClipCleanup::olderThan(kDay), ClipCleanup::olderThan(7 * kDay));
    EXPECT_EQ(ClipCleanup::matching(ClipFilter::kind(ClipKind::link)), ClipCleanup::matching(ClipFilter::kind(ClipKind::link)));
    EXPECT_NE(ClipCleanup::matching(ClipFilter::kind(ClipKind::link)), ClipCleanup::matching(ClipFilter::pinned()));
    EXPECT_NE(ClipCleanup::matching(ClipFilter::all()), ClipCleanup::all());
    EXPECT_NE(ClipCleanup::olderThan(0), ClipCleanup::all());
}

TEST(ClipCleanupExpired, NothingWithoutAges)
{
    const QList<ClipItem> clips{text("123456", 100 * kDay), text("hello", 100 * kDay)};
    EXPECT_TRUE(ClipCleanup::expired(clips, std::nullopt, std::nullopt, kNow).isEmpty());
}

TEST(ClipCleanupExpired, SensitiveTextGoesOnceOlderThanTheSensitiveAge)
{
    const ClipItem code = text("482913", 3600);
    const ClipItem pinnedCode = pinned(text("482913", 5 * 3600));
    const QList<ClipItem> clips{code, pinnedCode, text("hello", 2 * 3600)};
    EXPECT_TRUE(ClipCleanup::expired(clips, std::nullopt, 3600, kNow).isEmpty());
    EXPECT_EQ(ids(ClipCleanup::expired(clips, std::nullopt, 3600, kNow.addSecs(1))), QList<QUuid>{code.id});
}

TEST(ClipCleanupExpired, OnlyTextClipsAreJudgedByContent)
{
    const QString token = QStringLiteral("ghp_") + QString(36, QLatin1Char('a'));
    const ClipItem secret = text(QStringLiteral("export GITHUB_TOKEN=") + token, 2 * 3600);
    const QList<ClipItem> clips{secret, clip(ClipKind::link, QStringLiteral("https://example.com/?t=") + token, 2 * 3600),
                                clip(ClipKind::file, token, 2 * 3600), clip(ClipKind::text, std::nullopt, 2 * 3600)};
    EXPECT_EQ(ids(ClipCleanup::expired(clips, std::nullopt, 3600, kNow)), QList<QUuid>{secret.id});
}

TEST(ClipCleanupExpired, MaximumAgeChoosesAnyUnkeptKind)
{
    const ClipItem old = text("plain words", 8 * kDay);
    const ClipItem oldImage = image("a.png", 8 * kDay);
    const QList<ClipItem> clips{text("fresh", kDay), old, oldImage, pinned(text("kept", 100 * kDay)),
                                collected(image("b.png", 100 * kDay), kCollection)};
    EXPECT_EQ(ids(ClipCleanup::expired(clips, 7 * kDay, 3600, kNow)), (QList<QUuid>{old.id, oldImage.id}));
}

} // namespace
