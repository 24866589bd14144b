/*
 * Checks the records behind the news and quotation tiles, from decoding through to the texts
 * shown. Story bodies and cache files are decoded all or nothing: one field of the wrong type
 * rejects the whole. A decoded story then gives its own link and host, which the tile texts build
 * on, with the website's address passed in for the comments page. The quotation is chosen from the
 * calendar day in a given time zone, by arithmetic alone and without stored state.
 */
#include <PellandrineCore/system/FeedTileTexts.h>
#include <PellandrineCore/system/HackerNewsCache.h>
#include <PellandrineCore/system/HackerNewsStory.h>
#include <PellandrineCore/system/QuoteOfTheDay.h>

#include <QtCore/QDate>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QTime>

#include <gtest/gtest.h>

using namespace pellandrine;

// Named after the file, so its helpers meet no others in a unity batch.
namespace feed_records_test {

const QUrl kWebsite(QStringLiteral("https://news.example.com"));

// Gives a story with fixed id, title and score, so that tests can vary the address alone. The
// optional fields that are not set here stay absent, which later tests rely on for the comment
// count.
HackerNewsStory storyWithURL(std::optional<QString> url)
{
    HackerNewsStory story;
    story.id = 8863;
    story.title = QStringLiteral("A story");
    story.score = 612;
    story.url = std::move(url);
    return story;
}

TEST(HackerNewsStory, DecodesItemsStrictly)
{
    struct Case {
        const char* name;
        QByteArray body;
        bool decodes;
    };
    // A missing or null optional field is accepted, but one of the wrong type rejects the story,
    // even where the text could be read as a number. The id must be a whole number that fits 64
    // bits. The first two rows are used again by index below the loop, so new rows belong after
    // them.
    const Case cases[] = {
        {"full story", R"({"id": 1, "title": "T", "score": 5, "url": "https://a.example", "by": "ann",
                          "descendants": 3, "type": "story", "kids": [2, 3], "time": 1700000000})", true},
        {"no type counts as a story", R"({"id": 1, "title": "T"})", true},
        {"null optionals are absent", R"({"id": 1, "title": "T", "url": null, "score": null})", true},
        {"job", R"({"id": 1, "title": "T", "type": "job"})", false},
        {"poll", R"({"id": 1, "title": "T", "type": "poll"})", false},
        {"type of another kind", R"({"id": 1, "title": "T", "type": 7})", false},
        {"no title", R"({"id": 1, "score": 5})", false},
        {"no id", R"({"title": "T"})", false},
        {"id as text", R"({"id": "1", "title": "T"})", false},
        {"fractional id", R"({"id": 1.5, "title": "T"})", false},
        {"id beyond 64 bits", R"({"id": 123456789012345678901234567890, "title": "T"})", false},
        {"title as number", R"({"id": 1, "title": 5})", false},
        {"score as text", R"({"id": 1, "title": "T", "score": "12"})", false},
        {"url as number", R"({"id": 1, "title": "T", "url": 5})", false},
        {"descendants as text", R"({"id": 1, "title": "T", "descendants": "3"})", false},
        {"array", R"([{"id": 1, "title": "T"}])", false},
        {"not JSON", "<html>502</html>", false},
        {"empty", "", false},
        {"trailing garbage", R"({"id": 1, "title": "T"} x)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HackerNewsStory::decodeStory(c.body).has_value(), c.decodes) << c.name;

    const auto full = HackerNewsStory::decodeStory(cases[0].body);
    ASSERT_TRUE(full);
    // Fields the record has no place for, such as kids and time, are passed over without harm.
    EXPECT_EQ(*full, (HackerNewsStory{1, "T", 5, QString("https://a.example"), QString("ann"), 3, QString("story")}));
    const auto bare = HackerNewsStory::decodeStory(cases[1].body);
    ASSERT_TRUE(bare);
    // A missing score becomes 0, while the other missing fields stay absent, so an unknown comment
    // count can still be told from a count of 0.
    EXPECT_EQ(*bare, (HackerNewsStory{1, "T", 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(HackerNewsStory, DecodesTopStoriesOnlyAsAnArrayOfIntegers)
{
    struct Case {
        QByteArray body;
        std::optional<QList<qint64>> ids;
    };
    // One bad element rejects the whole list instead of being skipped. 18446744073709551616 is 2
    // to the power of 64, beyond the range of the ids. An empty array is a valid answer and must
    // stay different from a failure.
    const Case cases[] = {
        {"[3, 1, 2, 9]", QList<qint64>{3, 1, 2, 9}},
        {"[]", QList<qint64>{}},
        {"[-4, 7]", QList<qint64>{-4, 7}},
        {R"(["3", "1"])", std::nullopt},
        {"[3, 1.5]", std::nullopt},
        {"[18446744073709551616]", std::nullopt},
        {"[1, null]", std::nullopt},
        {R"({"ids": [1]})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HackerNewsStory::decodeTopStories(c.body), c.ids) << c.body.constData();
}

TEST(HackerNewsStory, EncodesOnlyPresentFieldsAndReadsItsCacheBack)
{
    HackerNewsStory story = storyWithURL(QStringLiteral("https://a.example/x"));
    // Zero is a present value and must be written; testing the number instead of the optional
    // would drop it.
    story.descendants = 0;
    const QJsonObject json = story.toJson().toObject();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and says nothing
    // about the order of writing.
    EXPECT_EQ(json.keys(), (QStringList{"descendants", "id", "score", "title", "url"}));

    const HackerNewsCache cache{story, QDateTime(QDate(2026, 12, 12), QTime(9, 30), QTimeZone::utc())};
    // The round trip compares whole records, so a field added to the story but forgotten in
    // writing or reading shows up here once this story sets it.
    EXPECT_EQ(HackerNewsCache::fromJson(cache.toJson(), nullptr), cache);

    // A cache file someone else wrote: every fault gives nothing, never a half-read story.
    for (const QByteArray& text : QList<QByteArray>{
             R"({"story": {"id": 1, "title": "T"}})",
             R"({"fetchedAt": "yesterday", "story": {"id": 1, "title": "T"}})",
             R"({"fetchedAt": "2026-12-12T09:30:00Z", "story": {"id": "1", "title": "T"}})",
             R"({"fetchedAt": "2026-12-12T09:30:00Z", "story": [1]})",
             R"([1, 2])"}) {
        // For the array in the last text, object() returns an empty object, so that case reaches
        // fromJson as a cache with neither field.
        EXPECT_FALSE(HackerNewsCache::fromJson(QJsonDocument::fromJson(text).object(), nullptr)) << text.constData();
    }
}

TEST(HackerNewsStory, AddressesKeepOnlyTheBasesSchemeHostAndPort)
{
    // The path, query and fragment are there to be dropped, while the port has to survive so that
    // a local server can be used.
    const QUrl api(QStringLiteral("http://127.0.0.1:8123/ignored?q=1#f"));
    EXPECT_EQ(HackerNewsStory::topStoriesURL(api).toString(), "http://127.0.0.1:8123/v0/topstories.json");
    EXPECT_EQ(HackerNewsStory::itemURL(api, 41234567).toString(), "http://127.0.0.1:8123/v0/item/41234567.json");
    EXPECT_EQ(storyWithURL(std::nullopt).discussionURL(kWebsite).toString(), "https://news.example.com/item?id=8863");
}

// Only web addresses leave through the link; anything else a web answer sends opens the comments.
TEST(HackerNewsStory, LinkOpensOnlyHttpAndHttpsAndTheHostFollowsIt)
{
    const QString comments = QStringLiteral("https://news.example.com/item?id=8863");
    struct Case {
        std::optional<QString> url;
        QString link;
        std::optional<QString> host;
    };
    const Case cases[] = {
        {QString("https://www.example.org/a?b=1"), "https://www.example.org/a?b=1", QString("example.org")},
        {QString("http://example.org"), "http://example.org", QString("example.org")},
        {QString("HTTPS://x"), "https://x", QString("x")},
        {QString("httpfoo://x"), comments, QString("news.example.com")},
        {QString("httpx:opaque"), comments, QString("news.example.com")},
        {QString("ftp://x"), comments, QString("news.example.com")},
        {QString("javascript:x"), comments, QString("news.example.com")},
        {QString("file:///etc/passwd"), comments, QString("news.example.com")},
        {QString("https://"), comments, QString("news.example.com")},
        {QString("not a url at all"), comments, QString("news.example.com")},
        {QString("https://bücher.example/"), "https://xn--bcher-kva.example/", QString("xn--bcher-kva.example")},
        {std::nullopt, comments, std::nullopt},
    };
    for (const Case& c : cases) {
        const HackerNewsStory story = storyWithURL(c.url);
        // The fully encoded form turns the umlaut into its ASCII spelling, which makes the
        // comparison independent of how QUrl displays such names.
        EXPECT_EQ(story.link(kWebsite).toString(QUrl::FullyEncoded), c.link) << c.url.value_or("<none>").toStdString();
        EXPECT_EQ(story.host(kWebsite), c.host) << c.url.value_or("<none>").toStdString();
    }
}

TEST(FeedTileTexts, HeaderAndTooltipOfAStory)
{
    HackerNewsStory story = storyWithURL(QStringLiteral("https://www.example.org/x"));
    story.score = 1;
    // An empty status adds nothing, not even a separator. A status that is given is appended in
    // lower case, as "Offline" shows in the next check.
    EXPECT_EQ(FeedTileTexts::hackerNewsHeader(story, kWebsite, {}), "1 point · example.org");
    EXPECT_EQ(FeedTileTexts::hackerNewsHeader(story, kWebsite, "Offline"), "1 point · example.org · offline");
    // The comment count was never set, and the help shows that as 0.
    EXPECT_EQ(FeedTileTexts::hackerNewsHelp(story, kWebsite), "A story\nexample.org · 0 comments\n\nClick to open it");

    // Without an address the header leaves out the host, but the help names the website instead,
    // since that is where a click leads.
    story.url.reset();
    story.descendants = 214;
    EXPECT_EQ(FeedTileTexts::hackerNewsHeader(story, kWebsite, "Too large"), "1 point · too large");
    EXPECT_EQ(FeedTileTexts::hackerNewsHelp(story, kWebsite),
              "A story\nnews.example.com · 214 comments\n\nClick to open it");
}

TEST(QuoteOfTheDay, SixtyQuotationsWithAuthorsAndTheirTexts)
{
    const QList<Quote>& quotes = QuoteOfTheDay::all();
    // The day arithmetic depends on this number: a step of 37 visits all the quotations because 37
    // and 60 have no common factor. A new length must keep that true.
    ASSERT_EQ(quotes.size(), 60);
    QSet<QString> texts;
    for (const Quote& quote : quotes) {
        EXPECT_FALSE(quote.author.trimmed().isEmpty()) << quote.text.toStdString();
        texts.insert(quote.text);
    }
    // The set drops duplicates, so a repeated quotation would make it smaller than the list.
    EXPECT_EQ(texts.size(), 60);

    const Quote quote{QStringLiteral("Well begun is half done."), QStringLiteral("Aristotle")};
    EXPECT_EQ(FeedTileTexts::quoteCopy(quote), "“Well begun is half done.” — Aristotle");
    EXPECT_EQ(FeedTileTexts::quoteHelp(quote),
              "“Well begun is half done.”\n— Aristotle\n\nA new quote every day. Click to copy it.");
}

TEST(QuoteOfTheDay, DayIndexStepsBy37PerLocalDayAndIsNeverNegative)
{
    const QTimeZone utc = QTimeZone::utc();
    const auto at = [](int y, int m, int d, int h, int min, const QTimeZone& zone) {
        return QDateTime(QDate(y, m, d), QTime(h, min), zone);
    };
    struct Case {
        QDateTime date;
        int count;
        int index;
    };
    // The index is the number of days since 1970-01-01 times 37, modulo the count: day 2 gives 74
    // - 60 = 14. Before 1970 the remainder is negative in C++ and has to be lifted: day -1 gives
    // -37, so 23, and day -25508 gives a remainder of -56, so 4. A count of 0 or less gives 0 and
    // must be caught before the division.
    const Case cases[] = {
        {at(1970, 1, 1, 0, 0, utc), 60, 0},
        {at(1970, 1, 1, 23, 59, utc), 60, 0},
        {at(1970, 1, 2, 12, 0, utc), 60, 37},
        {at(1970, 1, 3, 0, 0, utc), 60, 14},
        {at(1969, 12, 31, 18, 0, utc), 60, 23},
        {at(1900, 3, 1, 0, 0, utc), 60, 4},
        {at(2026, 12, 12, 9, 30, utc), 0, 0},
        {at(2026, 12, 12, 9, 30, utc), -5, 0},
        {at(2026, 12, 12, 9, 30, utc), 1, 0},
    };
    for (const Case& c : cases) {
        const int index = QuoteOfTheDay::dayIndex(c.date, utc, c.count);
        EXPECT_EQ(index, c.index) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_GE(index, 0);
    }

    // Sixty days in a row show sixty quotations.
    QSet<int> seen;
    // A quotation that came back within the sixty days would leave the set smaller than 60.
    for (int day = 0; day < 60; ++day)
        seen.insert(QuoteOfTheDay::dayIndex(at(2026, 1, 1, 12, 0, utc).addDays(day), utc, 60));
    EXPECT_EQ(seen.size(), 60);
}

TEST(QuoteOfTheDay, TheLocalDayDecidesAlsoFarFromUTC)
{
    // 00:05 and 23:55 on one day in Kiritimati (UTC+14) lie on two UTC days, and 23:59 and 00:01
    // on two local days in Honolulu (UTC−10) lie on one UTC day.
    const QTimeZone kiritimati("Pacific/Kiritimati");
    const QTimeZone honolulu("Pacific/Honolulu");
    // Both zones come from the system's time zone data. Without it the dates below would be
    // invalid and the comparisons would mean nothing, so the test stops here.
    ASSERT_TRUE(kiritimati.isValid() && honolulu.isValid());
    const QDateTime early(QDate(2026, 6, 1), QTime(0, 5), kiritimati);
    const QDateTime late(QDate(2026, 6, 1), QTime(23, 55), kiritimati);
    // Makes sure the example does what it is for: 00:05 at UTC+14 is 10:05 on the day before in
    // UTC, and 23:55 is 09:55 on the same day. Code that used the UTC date would fail the next
    // check.
    EXPECT_NE(early.toUTC().date(), late.toUTC().date());
    EXPECT_EQ(QuoteOfTheDay::quote(early, kiritimati), QuoteOfTheDay::quote(late, kiritimati));

    const QDateTime beforeMidnight(QDate(2026, 6, 1), QTime(23, 59), honolulu);
    const QDateTime afterMidnight(QDate(2026, 6, 2), QTime(0, 1), honolulu);
    EXPECT_EQ(beforeMidnight.toUTC().date(), afterMidnight.toUTC().date());
    // Neighbouring days are 37 places apart modulo 60, so they can't share an index, and since no
    // quotation repeats, the quotations differ too.
    EXPECT_NE(QuoteOfTheDay::quote(beforeMidnight, honolulu), QuoteOfTheDay::quote(afterMidnight, honolulu));
}

} // namespace feed_records_test
