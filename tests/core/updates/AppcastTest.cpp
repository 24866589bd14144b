/*
 * Checks how an update feed becomes a list of items and how one of them is chosen. Two helpers
 * build the XML: one writes an item, the other wraps items in a feed with the sparkle namespace.
 * The tests keep two kinds of failure apart: a feed that is broken as a whole gives no list, while
 * an unusable item is dropped and the rest of the list stays. Version order and the addresses
 * allowed are tested on their own as well.
 */
#include <PellandrineCore/updates/Appcast.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <optional>

using pellandrine::Appcast;
using pellandrine::AppcastItem;

namespace {

// The version also replaces the %1 inside `url`, so the default gives each version its own
// address: "17.9" becomes .../q-17.9.
QByteArray appcastItemXml(const QString& version, const QString& url = "https://updates.example.org/q-%1",
                          const QString& extra = QString())
{
    return QStringLiteral("<item><title>Quorvelle %1</title>"
                          "<pubDate>Sat, 12 Dec 2026 09:30:00 +0000</pubDate>"
                          "<sparkle:version>%1</sparkle:version>"
                          "<sparkle:shortVersionString>%1 beta</sparkle:shortVersionString>"
                          "<enclosure url=\"%2\" length=\"1234\" type=\"application/octet-stream\" "
                          "sparkle:edSignature=\"c2lnbmF0dXJl\"%3/></item>")
        .arg(version, url.arg(version), extra)
        .toUtf8();
}

QByteArray appcastFeed(const QByteArray& items)
{
    // The prefix is bound to its namespace here, on the root element. Without this declaration the
    // sparkle: names in the items would be unbound and the feed would not be well-formed for a
    // namespace-aware reader.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>Quorvelle</title>"
        + items + "</channel></rss>";
}

TEST(AppcastTest, ComparesVersionsAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        // Empty when either side is not a version, which is different from 0 for equal ones.
        std::optional<int> expected;
    };
    // Parts compare as numbers, so 17.10 is above 17.9 because 10 > 9. A missing part counts as
    // zero: "2" equals "2.0", yet "2.0.1" is above "2". An empty part, as in "1..2", or a part
    // with letters makes the whole version unreadable.
    const Case cases[] = {
        {"17.10", "17.9", 1},  {"17.9", "17.10", -1}, {"2", "2.0", 0},      {"2.0.1", "2", 1},
        {"1.0", "1.0", 0},     {"abc", "1.0", {}},    {"1.0", "1..2", {}},  {"1.0-beta", "1.0", {}},
        {"", "1", {}},         {"–", "1", {}},        {"1.2.3.4", "1.2.3.5", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Appcast::compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(AppcastTest, ReadsTheItemsOfAFeed)
{
    const auto items = Appcast::parse(appcastFeed(appcastItemXml("17.9") + appcastItemXml("17.10")));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2);
    // The second item, so the checks below also show that feed order is kept and that fields of
    // the first item do not leak into it.
    const AppcastItem& item = items->at(1);
    EXPECT_EQ(item.title, "Quorvelle 17.10");
    EXPECT_EQ(item.version, "17.10");
    EXPECT_EQ(item.shownVersion(), "17.10 beta");
    EXPECT_EQ(item.url, QUrl("https://updates.example.org/q-17.10"));
    EXPECT_EQ(item.length, 1234);
    EXPECT_EQ(item.type, "application/octet-stream");
    EXPECT_EQ(item.signature, "c2lnbmF0dXJl");
    EXPECT_EQ(item.published, QDateTime(QDate(2026, 12, 12), QTime(9, 30), QTimeZone::utc()));

    // The newest above ours, by number rather than by text or by order in the feed.
    EXPECT_EQ(Appcast::newest(*items, "17.2")->version, "17.10");
    EXPECT_EQ(Appcast::newest(*items, "17.9")->version, "17.10");
    // An equal version is no update; only a strictly higher one is given.
    EXPECT_FALSE(Appcast::newest(*items, "17.10"));
    EXPECT_FALSE(Appcast::newest(*items, "18"));
    // When our own version cannot be read there is nothing to compare with, and the highest item
    // of the feed is still given.
    EXPECT_EQ(Appcast::newest(*items, "–")->version, "17.10");
}

TEST(AppcastTest, RefusesFeedsThatAreNotPlainRss)
{
    // &c; would expand to only 10 * 10 * 10 = 1000 characters, far below the 10 MB row, so a size
    // limit alone would not refuse this feed.
    const QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\">"
                            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                            "<rss><channel><title>&c;</title></channel></rss>";
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                "<rss><channel><title>&x;</title></channel></rss>";
    QByteArray huge = appcastFeed(appcastItemXml("2.0"));
    // Spaces between elements keep the feed well-formed, so its size is the only reason left to
    // refuse it. The items and tags come on top, which puts the total just above 10 MiB.
    huge.insert(huge.indexOf("</channel>"), QByteArray(10 * 1024 * 1024, ' '));
    // Cutting 12 bytes from the 16 of "</channel></rss>" leaves "</ch": the item is complete, but
    // the document is not, and nothing of it may be used.
    const struct {
        const char* name;
        QByteArray feed;
    } cases[] = {
        {"not XML", "{\"version\": \"2.0\"}"},
        {"HTML", "<html><body>Not found</body></html>"},
        {"cut off", appcastFeed(appcastItemXml("2.0")).chopped(12)},
        {"entity bomb", bomb},
        {"external entity", external},
        {"10 MB", huge},
        {"no channel", "<rss version=\"2.0\"></rss>"},
        {"empty", ""},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Appcast::parse(c.feed)) << c.name;
}

TEST(AppcastTest, LeavesOutItemsItCannotOffer)
{
    const QByteArray noEnclosure = "<item><title>Quorvelle 9</title><sparkle:version>9</sparkle:version></item>";
    const QByteArray noSignature = "<item><sparkle:version>9.1</sparkle:version>"
                                   "<enclosure url=\"https://updates.example.org/q\" length=\"10\"/></item>";
    const QByteArray noLength = "<item><sparkle:version>9.2</sparkle:version><enclosure "
                                "url=\"https://updates.example.org/q\" sparkle:edSignature=\"c2ln\"/></item>";
    // The same names as a valid item but without the sparkle prefix, so they must not be taken for
    // the version and the signature.
    const QByteArray otherNamespace =
        "<item><version>9.3</version><enclosure url=\"https://updates.example.org/q\" length=\"10\" "
        "edSignature=\"c2ln\"/></item>";
    // Eight unusable items come before the one good one. Each has a single kind of defect, such as
    // a version that is no number, plain http to a remote host, or a user name and password in the
    // address.
    const QByteArray feed = appcastFeed(noEnclosure + noSignature + noLength + otherNamespace + appcastItemXml("abc")
                                        + appcastItemXml("8", "http://updates.example.org/q-%1")
                                        + appcastItemXml("8.1", "ftp://updates.example.org/q-%1")
                                        + appcastItemXml("8.2", "https://user:pw@updates.example.org/q-%1")
                                        + appcastItemXml("1.5"));
    const auto items = Appcast::parse(feed);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1);
    EXPECT_EQ(items->first().version, "1.5");
    // The dropped items carry higher numbers, up to 9.3, so any of them left in the list would win
    // here over 1.5.
    EXPECT_EQ(Appcast::newest(*items, "1.0")->version, "1.5");
}

TEST(AppcastTest, ReadsVersionsGivenOnTheEnclosure)
{
    // Version and shown version may stand as attributes of the enclosure instead of as child
    // elements.
    const QByteArray item = "<item><enclosure url=\"https://updates.example.org/q\" length=\"10\" "
                            "sparkle:version=\"3.1\" sparkle:shortVersionString=\"3.1 (b)\" "
                            "sparkle:edSignature=\"c2ln\"/></item>";
    const auto items = Appcast::parse(appcastFeed(item));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1);
    EXPECT_EQ(items->first().version, "3.1");
    EXPECT_EQ(items->first().shownVersion(), "3.1 (b)");
}

TEST(AppcastTest, AllowsHttpsAndLoopbackHttpOnly)
{
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://updates.example.org/feed.xml", true},
        {"http://127.0.0.1:8080/feed.xml", true},
        {"http://[::1]:8080/feed.xml", true},
        {"http://updates.example.org/feed.xml", false},
        {"http://localhost/feed.xml", false},
        {"http://127.0.0.1.example.org/feed.xml", false},
        {"file:///tmp/feed.xml", false},
        {"https:///feed.xml", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Appcast::isAllowedAddress(QUrl(c.url)), c.allowed) << c.url;
}

} // namespace
