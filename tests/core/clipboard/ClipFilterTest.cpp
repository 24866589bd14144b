#include "ClipFixtures.h"

#include <PellandrineCore/clipboard/ClipFilter.h>
#include <PellandrineCore/clipboard/SearchFold.h>

#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace clip_fixtures;

namespace {

const QUuid kWork = QUuid::createUuid();

QList<ClipItem> sampleClips()
{
    ClipItem files = clip(ClipKind::file, QStringLiteral("/home/ana/Hello.txt\n/home/ana/b.txt"), 40);
    return {text("say hello", 10), pinned(image("a.png", 20)),      collected(text("work notes", 30), kWork),
            files,                 pinned(clip(ClipKind::color, QStringLiteral("#fff"), 50)),
            clip(ClipKind::link, QStringLiteral("https://hello.example"), 60)};
}

QStringList texts(const QList<ClipItem>& clips)
{
    QStringList result;
    for (const ClipItem& item : clips)
        result.append(item.text.value_or(QStringLiteral("<") + item.imageFileName.value_or(QString()) + ">"));
    return result;
}

TEST(ClipFilterTest, EachCaseSelectsItsClipsInLibraryOrder)
{
    const QList<ClipItem> clips = sampleClips();
    EXPECT_EQ(texts(ClipFilter::all().apply(clips, {})),
              (QStringList{"say hello", "<a.png>", "work notes", "/home/ana/Hello.txt\n/home/ana/b.txt", "#fff",
                           "https://hello.example"}));
    EXPECT_EQ(texts(ClipFilter::pinned().apply(clips, {})), (QStringList{"<a.png>", "#fff"}));
    EXPECT_EQ(texts(ClipFilter::kind(ClipKind::link).apply(clips, {})), QStringList{"https://hello.example"});
    EXPECT_EQ(texts(ClipFilter::kind(ClipKind::image).apply(clips, {})), QStringList{"<a.png>"});
    EXPECT_EQ(texts(ClipFilter::collection(kWork).apply(clips, {})), QStringList{"work notes"});
    EXPECT_TRUE(ClipFilter::collection(QUuid::createUuid()).apply(clips, {}).isEmpty());
}

TEST(ClipFilterTest, SearchTrimsSpacesAndTabsIgnoresCaseAndHidesImages)
{
    const QList<ClipItem> clips = sampleClips();
    EXPECT_EQ(texts(ClipFilter::all().apply(clips, QStringLiteral("  \tHELLO \t"))),
              (QStringList{"say hello", "/home/ana/Hello.txt\n/home/ana/b.txt", "https://hello.example"}));
    EXPECT_EQ(texts(ClipFilter::pinned().apply(clips, QStringLiteral("a"))), QStringList{});
    EXPECT_EQ(texts(ClipFilter::kind(ClipKind::image).apply(clips, QStringLiteral("png"))), QStringList{});
    // An empty query after trimming is no query.
    EXPECT_EQ(ClipFilter::all().apply(clips, QStringLiteral(" \t\u00a0")).size(), clips.size());
    // A line break is part of the query: it finds only the text that has one there.
    EXPECT_EQ(texts(ClipFilter::all().apply(clips, QStringLiteral(".txt\n"))),
              QStringList{"/home/ana/Hello.txt\n/home/ana/b.txt"});
}

struct Search {
    const char* text;
    const char* query;
    bool found;
    const char* locale = "en_US";
};

class ClipSearch : public ::testing::TestWithParam<Search> {};

TEST_P(ClipSearch, FoldsCaseAndDiacriticsByLocale)
{
    const Search& s = GetParam();
    const QList<ClipItem> clips{text(QString::fromUtf8(s.text))};
    const auto found = ClipFilter::all().apply(clips, QString::fromUtf8(s.query), QLocale(QString::fromLatin1(s.locale)));
    EXPECT_EQ(found.size() == 1, s.found) << s.text << " / " << s.query << " / " << s.locale;
}

INSTANTIATE_TEST_SUITE_P(
    Folding, ClipSearch,
    ::testing::Values(
        Search{"Café au lait", "cafe", true}, Search{"cafe au lait", "CAFÉ", true},
        Search{"Cafe\u0301 au lait", "café", true},        // decomposed accent in the text
        Search{"café", "cafe\u0301", true},                // decomposed accent in the query
        Search{"Crème Brûlée", "creme brulee", true}, Search{"Ångström", "angstrom", true},
        Search{"Straße", "STRASSE", true}, Search{"the ﬁnal ﬁle", "final", true},
        Search{"ＦＵＬＬ width", "full", true}, Search{"ΣΟΦΊΑ", "σοφια", true},
        Search{"Привет, Ёжик", "ежик", true}, Search{"hello world", "hello  world", false},
        Search{"soft\u00adhyphen", "softhyphen", true},     // ignorable characters leave nothing
        Search{"cafe", "cafes", false}, Search{"foo-bar", "foobar", false},
        Search{"ﾃｽﾄ", "テスト", true},                     // half-width kana
        Search{"日本語のテキスト", "テキスト", true}, Search{"한국어", "하", false},
        Search{"emoji 😀 here", "😀", true}, Search{"emoji 😀 here", "😃", false},
        Search{"accent only \u0301", "\u0301", true},      // a query of only marks is taken as typed
        Search{"no accent here", "\u0301", false},
        Search{"ISTANBUL", "istanbul", true},
        // In Turkish the capital of "i" is "İ"; "I" is the capital of dotless "ı".
        Search{"ISTANBUL", "ıstanbul", true, "tr_TR"}, Search{"ISTANBUL", "istanbul", false, "tr_TR"},
        Search{"İSTANBUL", "istanbul", true, "tr_TR"}, Search{"İstanbul", "istanbul", true},
        Search{"Naïve", "naive", true, "C"}));

TEST(ClipFilterTest, EqualityAndHashFollowCaseAndPayload)
{
    const QUuid other = QUuid::createUuid();
    const QList<ClipFilter> filters{ClipFilter::all(),
                                    ClipFilter::pinned(),
                                    ClipFilter::kind(ClipKind::text),
                                    ClipFilter::kind(ClipKind::link),
                                    ClipFilter::collection(kWork),
                                    ClipFilter::collection(other)};
    for (qsizetype i = 0; i < filters.size(); ++i)
        for (qsizetype j = 0; j < filters.size(); ++j)
            EXPECT_EQ(filters[i] == filters[j], i == j) << i << "," << j;
    EXPECT_EQ(ClipFilter(), ClipFilter::all());
    EXPECT_EQ(ClipFilter::kind(ClipKind::link), ClipFilter::kind(ClipKind::link));
    const QSet<ClipFilter> set(filters.begin(), filters.end());
    EXPECT_EQ(set.size(), filters.size());
    EXPECT_TRUE(set.contains(ClipFilter::collection(other)));
}

TEST(SearchFoldTest, ComposedAndDecomposedTextFoldAlike)
{
    SearchFold fold(QLocale(QStringLiteral("fr_FR")));
    std::vector<quint32> composed;
    std::vector<quint32> decomposed;
    std::vector<quint32> plain;
    fold.fold(u"Élève", composed);
    fold.fold(u"E\u0301le\u0300ve", decomposed);
    fold.fold(u"eleve", plain);
    EXPECT_EQ(composed, plain);
    EXPECT_EQ(decomposed, plain);
    EXPECT_EQ(plain.size(), 5u);
    // Unpaired surrogates are kept as they are, not dropped or merged.
    EXPECT_TRUE(fold.contains(u"a\xD800" "b", u"\xD800"));
    EXPECT_FALSE(fold.contains(u"ab", u"\xD800"));
}

// A long text is folded a piece at a time: a match across two pieces, or a character whose two
// code units fall on either side of a piece's end, is still found.
TEST(SearchFoldTest, ALongTextIsSearchedAcrossItsPieces)
{
    SearchFold fold(QLocale(QStringLiteral("en_US")));
    const qsizetype piece = 64 * 1024;
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char* what;
        QString text;
        QString query;
        bool found;
    } cases[] = {
        {"a match across two pieces", QString(piece - 2, u'x') + "Café", "cafe", true},
        {"a character across two pieces", QString(piece - 1, u'x') + smile + "ab", smile + "A", true},
        {"a match at the end of many pieces", QString(5 * piece, u'x') + "end", "END", true},
        {"no match in many pieces", QString(5 * piece, u'x') + "end", "xy", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fold.contains(c.text, c.query), c.found);
        EXPECT_EQ(ClipFilter::matches(c.text, c.query), c.found);
    }
}

} // namespace
