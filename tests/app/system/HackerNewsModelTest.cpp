/*
 * Checks how HackerNewsModel fetches the top story, caches it, builds its links and recovers from
 * failures. A fake web server answers from a table that tests change between requests, and a fake
 * clock and scheduler move time, so freshness, spacing and retry waits are tested without waiting
 * them out. A refresh looks at the cache file first, then asks for the list of top ids, then for
 * items until one is a story, and ends with refreshFinished. Tests that need several models build
 * them on the same server, settings and pool.
 */
#include "support/FakeClock.h"
#include "support/FakeScheduler.h"
#include "support/FakePaths.h"
#include "support/FakeSystemLog.h"
#include "support/FakeUserDefaults.h"
#include "support/FakeWebServer.h"
#include "support/TempHome.h"

#include "system/HackerNewsModel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorvelle;
using namespace testing_support;
using Reply = FakeWebServer::Reply;

// Named after the file: the tests of an area are compiled in batches.
namespace hacker_news_model_test {

// The extra text lands right after the 9 of descendants, so it must begin with a comma. The title
// goes in unescaped and must hold no quote or backslash. One arg() call fills both, so a %3 inside
// a title would stay as it is.
QByteArray item(qint64 id, const char* title, const char* extra = "")
{
    return QStringLiteral(R"({"id": %1, "title": "%2", "score": 612, "by": "ann", "descendants": 9%3})")
        .arg(id)
        .arg(QString::fromUtf8(title), QString::fromUtf8(extra))
        .toUtf8();
}

QByteArray cacheFile(const QDateTime& fetchedAt, const char* title = "Cached story")
{
    return QStringLiteral(R"({"fetchedAt": "%1", "story": {"id": 7, "title": "%2", "score": 3,
        "url": "https://www.example.org/cached"}})")
        .arg(fetchedAt.toUTC().toString(Qt::ISODate), QString::fromUtf8(title))
        .toUtf8();
}

class HackerNewsModelTest : public testing::Test {
protected:
    HackerNewsModelTest()
    {
        defaults.setString("hackerNewsService", server.url().toString());
        defaults.setString("hackerNewsWebsite", "https://news.example.com");
        // Answers by target; anything else is not found.
        server.setHandler([this](const QString& target) -> std::optional<Reply> {
            // A held target wins over its entry in answers: no reply is sent, and the request
            // stays open until the test responds or the transfer times out. Both tables are read
            // at each request, so a change takes effect from the next one.
            if (held.contains(target))
                return std::nullopt;
            return answers.value(target, Reply{404, "{}"});
        });
        answers.insert("/v0/topstories.json", {200, "[101, 102, 103, 104]"});
        answers.insert("/v0/item/101.json", {200, item(101, "First story", R"(, "url": "https://www.example.org/a")")});
    }

    // Built on first use, so a test can write a cache file or change a setting beforehand. The 3 s
    // transfer timeout ends a stuck transfer well within the 15 s that refreshed() waits.
    HackerNewsModel& model()
    {
        if (!m_model) {
            m_model = std::make_unique<HackerNewsModel>(
                HackerNewsModel::Services{paths, defaults, clock, scheduler, log, pool});
            m_model->setTransferTimeout(std::chrono::milliseconds(3000));
        }
        return *m_model;
    }
    // One refresh, waited for to its end; false when it did not start.
    bool refreshed()
    {
        // The spy comes first, so no signal is missed. A load answered by the cache alone counts
        // as started too: isLoading() is true right after refresh(), and the end is signalled
        // later.
        QSignalSpy finished(&model(), &HackerNewsModel::refreshFinished);
        model().refresh();
        if (!model().isLoading())
            return false;
        return finished.wait(15000);
    }
    QString title() const { return m_model && m_model->story() ? m_model->story()->title : QStringLiteral("<none>"); }
    QString cachePath() const { return home.dataHome() + "/Pellandrine/hacker-news.json"; }
    void writeCache(const QByteArray& bytes) const { home.write(".local/share/Pellandrine/hacker-news.json", bytes); }

    TempHome home;
    FakePaths paths{home};
    FakeUserDefaults defaults;
    FakeClock clock;
    FakeScheduler scheduler{&clock};
    FakeSystemLog log;
    QThreadPool pool;
    FakeWebServer server;
    QHash<QString, Reply> answers;
    // Targets the server never answers.
    QSet<QString> held;

private:
    // Declared last and so destroyed first, while the pool, the clock and the other services it
    // was given still exist.
    std::unique_ptr<HackerNewsModel> m_model;
};

TEST_F(HackerNewsModelTest, FirstLoadShowsTheTopStoryAndCachesIt)
{
    QSignalSpy storyChanged(&model(), &HackerNewsModel::storyChanged);
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(server.requests(), (QList<QString>{"/v0/topstories.json", "/v0/item/101.json"}));
    EXPECT_EQ(title(), "First story");
    EXPECT_EQ(model().fetchedAt(), clock.now());
    EXPECT_EQ(model().lastAttempt(), clock.now());
    EXPECT_FALSE(model().isOffline());
    EXPECT_EQ(storyChanged.size(), 1);

    const QVariantMap story = model().property("story").toMap();
    EXPECT_EQ(story.value("header").toString(), "612 points · example.org");
    EXPECT_EQ(story.value("link").toUrl(), QUrl("https://www.example.org/a"));
    EXPECT_EQ(story.value("comments").toUrl(), QUrl("https://news.example.com/item?id=101"));

    // The end of the refresh does not promise that the file is there yet, so the test polls for
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(cachePath()); }, 10000));
    QFile file(cachePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject cache = QJsonDocument::fromJson(file.readAll()).object();
    // QJsonObject gives its keys sorted, so these lists are alphabetical and do not show the order
    // in the file.
    EXPECT_EQ(cache.keys(), (QStringList{"fetchedAt", "story"}));
    EXPECT_EQ(cache.value("fetchedAt").toString(), "2026-12-12T09:30:00Z");
    EXPECT_EQ(cache.value("story").toObject().keys(), (QStringList{"by", "descendants", "id", "score", "title", "url"}));
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(cachePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A changed web site moves the shown story's links at once; a changed API is asked at the next
// refresh. Either setting that is no http(s) address gives the public service.
TEST_F(HackerNewsModelTest, AChangedAddressReachesTheShownLinksAtOnceAndTheNextFetch)
{
    ASSERT_TRUE(refreshed());
    const auto comments = [&] { return model().property("story").toMap().value("comments").toUrl(); };
    QSignalSpy storyChanged(&model(), &HackerNewsModel::storyChanged);
    const struct {
        QVariant website;
        const char* comments;
    } websites[] = {
        {"https://hn.example.org", "https://hn.example.org/item?id=101"},
        {"hn.example.org", "https://news.ycombinator.com/item?id=101"},
        {qint64(443), "https://news.ycombinator.com/item?id=101"},
    };
    for (const auto& c : websites) {
        SCOPED_TRACE(c.website.toString().toStdString());
        storyChanged.clear();
        ASSERT_TRUE(defaults.setValue(QString::fromLatin1(HackerNewsModel::websiteKey), c.website));
        // One signal is expected even in the third row, where one unusable value replaces another
        // and the links stay the same.
        EXPECT_EQ(storyChanged.size(), 1);
        EXPECT_EQ(comments(), QUrl(c.comments));
    }

    FakeWebServer moved;
    moved.setHandler([this](const QString& target) { return answers.value(target, Reply{404, "{}"}); });
    defaults.setString(HackerNewsModel::apiKey, moved.url().toString());
    // One second beyond the freshness limit; within it the refresh would keep the story it has and
    // ask neither server.
    clock.advance(HackerNewsModel::kFreshSeconds + 1);
    const qsizetype asked = server.requests().size();
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(moved.requests(), (QList<QString>{"/v0/topstories.json", "/v0/item/101.json"}));
    EXPECT_EQ(server.requests().size(), asked);

    defaults.setString(HackerNewsModel::apiKey, "ftp://mirror.example.org");
    EXPECT_EQ(model().api(), QUrl(pellandrine::HackerNewsStory::publicAPI));
}

TEST_F(HackerNewsModelTest, AFreshCacheAsksNothingAndAStaleOneIsKeptWhenOffline)
{
    // Ten minutes old is still fresh, so the story comes from the file. lastAttempt() stays empty
    // because it records tries at the network, not refreshes.
    writeCache(cacheFile(clock.now().addSecs(-600)));
    ASSERT_TRUE(refreshed());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(title(), "Cached story");
    EXPECT_FALSE(model().lastAttempt());
    EXPECT_FALSE(model().isOffline());

    // Twenty minutes old, and the service down: the cached story stays, offline.
    HackerNewsModel stale({paths, defaults, clock, scheduler, log, pool});
    // Written after the model is built: the refresh reads the file, so fetchedAt() below is the
    // time in this one, 1200 s ago.
    writeCache(cacheFile(clock.now().addSecs(-1200)));
    answers.insert("/v0/topstories.json", {500, "down"});
    QSignalSpy finished(&stale, &HackerNewsModel::refreshFinished);
    stale.refresh();
    ASSERT_TRUE(finished.wait(15000));
    ASSERT_TRUE(stale.story());
    EXPECT_EQ(stale.story()->title, "Cached story");
    EXPECT_EQ(stale.fetchedAt(), clock.now().addSecs(-1200));
    EXPECT_TRUE(stale.isOffline());
    EXPECT_EQ(stale.lastAttempt(), clock.now());
    // The header the tile shows while offline says what went wrong.
    EXPECT_EQ(stale.property("story").toMap().value("offlineHeader").toString(), "3 points · example.org · server error 500");
}

// At most three ids are tried, in list order, and the first usable item ends the search. A job, a
// missing title, a score that is text, status 203, an oversized body and bad JSON each send the
// model on to the next id; a missing score does not, and counts as 0.
TEST_F(HackerNewsModelTest, TheFirstOfThreeIdsThatIsAStoryIsShown)
{
    struct Case {
        const char* name;
        QHash<QString, Reply> items;
        QString shown;
        QList<QString> asked;
    };
    // A good story in fourth place: the second case would show it if the model went past three
    // ids.
    const QByteArray story104 = item(104, "Fourth");
    const Case cases[] = {
        {"a job first, a story second",
         {{"/v0/item/101.json", {200, item(101, "Hiring", R"(, "type": "job")")}},
          {"/v0/item/102.json", {200, R"({"id": 102, "title": "No score, no type"})"}}},
         "No score, no type",
         {"/v0/item/101.json", "/v0/item/102.json"}},
        {"no title, score as text, then status 203",
         {{"/v0/item/101.json", {200, R"({"id": 101, "score": 5})"}},
          {"/v0/item/102.json", {200, R"({"id": 102, "title": "T", "score": "5"})"}},
          {"/v0/item/103.json", {203, item(103, "Non-authoritative")}},
          {"/v0/item/104.json", {200, story104}}},
         "<none>",
         {"/v0/item/101.json", "/v0/item/102.json", "/v0/item/103.json"}},
        {"a title of a megabyte, then garbage, then a story",
         {{"/v0/item/101.json", {200, item(101, QByteArray(1024 * 1024 + 10, 'x').constData())}},
          {"/v0/item/102.json", {200, "<html>oops</html>"}},
          {"/v0/item/103.json", {200, item(103, "Third")}}},
         "Third",
         {"/v0/item/101.json", "/v0/item/102.json", "/v0/item/103.json"}},
    };
    for (const Case& c : cases) {
        HackerNewsModel fresh({paths, defaults, clock, scheduler, log, pool});
        answers = c.items;
        answers.insert("/v0/topstories.json", {200, "[101, 102, 103, 104]"});
        const qsizetype before = server.requests().size();
        QSignalSpy finished(&fresh, &HackerNewsModel::refreshFinished);
        fresh.refresh();
        ASSERT_TRUE(finished.wait(15000)) << c.name;
        EXPECT_EQ(fresh.story() ? fresh.story()->title : QStringLiteral("<none>"), c.shown) << c.name;
        EXPECT_EQ(fresh.isOffline(), c.shown == "<none>") << c.name;
        // The list request comes first, so before + 1 skips it and leaves the items this case
        // asked for.
        EXPECT_EQ(server.requests().mid(before + 1), c.asked) << c.name;
        if (fresh.story() && c.shown == "No score, no type") {
            EXPECT_EQ(fresh.story()->score, 0);
        }
        // The cache write of a success ends before the next case starts afresh.
        ASSERT_TRUE(pool.waitForDone(10000));
        // The clock does not move between cases, so a cache left here would be fresh and the next
        // case would ask the server nothing.
        QFile::remove(cachePath());
    }
}

// Every answer that is not a list of story ids ends offline without a story, says what went wrong
// in the tile's words, asks no item it should not, and asks again by itself only where another
// attempt may end otherwise.
TEST_F(HackerNewsModelTest, BadTopStoriesAnswersEndOffline)
{
    struct Case {
        const char* name;
        Reply answer;
        QList<QString> items;
        const char* problem;
        bool triesAgain = false;
    };
    const QString other = server.url().toString().replace("http://", "https://");
    // One bad id spoils the list: 36893488147419103232 is 2 to the power 65, and the 101 behind it
    // is not used. Negative ids do fit, so they are asked for and end as 404. The large body is
    // valid JSON, spaces being allowed there, but has 1 + 1048576 + 4 = 1048581 bytes, 5 over the
    // megabyte. The broken chunk announces 3 bytes and carries 5.
    const Case cases[] = {
        {"not JSON", {200, "<html>hello</html>"}, {}, "Unreadable"},
        {"an array of strings", {200, R"(["101", "102"])"}, {}, "Unreadable"},
        {"ids beyond 64 bits", {200, "[36893488147419103232, 101]"}, {}, "Unreadable"},
        {"an empty list", {200, "[]"}, {}, "Unreadable"},
        {"status 203", {203, "[101]"}, {}, "Unreadable"},
        {"status 500", {500, "[101]"}, {}, "Server error 500", true},
        {"status 503", {503, "[101]"}, {}, "Unavailable 503", true},
        {"status 429", {429, "[101]"}, {}, "Rate limit 429", true},
        {"status 404", {404, "[101]"}, {}, "Not found 404"},
        {"negative ids", {200, "[-1, -2]"}, {"/v0/item/-1.json", "/v0/item/-2.json"}, "Not found 404"},
        {"a redirect to another scheme", {302, "", "Location: " + (other + "/v0/topstories.json").toUtf8() + "\r\n"}, {},
         "Redirect 302"},
        {"a redirect to a file", {302, "", "Location: file:///etc/hostname\r\n"}, {}, "Redirect 302"},
        {"a body beyond a megabyte", {200, "[" + QByteArray(1024 * 1024, ' ') + "101]"}, {}, "Too large"},
        {"broken chunks", {200, "3\r\n[101]\r\n0\r\n\r\n", "Transfer-Encoding: chunked\r\n"}, {}, "Unreadable"},
        {"closed within its length", {200, "[101", {}, 100, true}, {}, "Broke off", true},
        {"closed without an answer", Reply::unanswered(), {}, "No answer", true},
    };
    for (const Case& c : cases) {
        HackerNewsModel fresh({paths, defaults, clock, scheduler, log, pool});
        // Item 101 stays available from the fixture, so a list containing it that was wrongly
        // accepted would show a story and fail the case.
        answers.insert("/v0/topstories.json", c.answer);
        const qsizetype before = server.requests().size();
        QSignalSpy finished(&fresh, &HackerNewsModel::refreshFinished);
        fresh.refresh();
        ASSERT_TRUE(finished.wait(15000)) << c.name;
        EXPECT_FALSE(fresh.story()) << c.name;
        EXPECT_TRUE(fresh.isOffline()) << c.name;
        EXPECT_EQ(fresh.problem(), QString(c.problem)) << c.name;
        EXPECT_EQ(fresh.triesAgain(), c.triesAgain) << c.name;
        // The backoff must agree with triesAgain(): a wait is running exactly where another
        // attempt is planned, and is zero elsewhere.
        EXPECT_EQ(fresh.retry().waiting() > std::chrono::milliseconds(0), c.triesAgain) << c.name;
        EXPECT_EQ(server.requests().mid(before + 1), c.items) << c.name;
    }
}

TEST_F(HackerNewsModelTest, AServerThatNeverAnswersTimesOut)
{
    held.insert("/v0/topstories.json");
    // Replaces the 3 s set by model() so the test ends sooner. This is real time, as nothing moves
    // the fake clock here.
    model().setTransferTimeout(std::chrono::milliseconds(300));
    ASSERT_TRUE(refreshed());
    EXPECT_FALSE(model().story());
    EXPECT_TRUE(model().isOffline());
    EXPECT_EQ(model().problem(), "Timed out");
}

TEST_F(HackerNewsModelTest, AttemptsAreSpacedAndOneLoadRunsAtATime)
{
    answers.insert("/v0/topstories.json", {500, ""});
    ASSERT_TRUE(refreshed());
    ASSERT_TRUE(model().isOffline());
    EXPECT_EQ(server.requests().size(), 1);

    // Only the clock moves here. The retry that the failure put on the scheduler does not run, so
    // the count shows what refresh() alone does: nothing until more than 120 s have passed.
    clock.advance(60);
    EXPECT_FALSE(refreshed()) << "60 s after a failed attempt";
    clock.advance(60);
    EXPECT_FALSE(refreshed()) << "120 s after it";
    EXPECT_EQ(server.requests().size(), 1);

    // 121 s after the attempt: loads again, and a refresh while it runs does nothing.
    clock.advance(1);
    answers.insert("/v0/topstories.json", {200, "[101]"});
    held.insert("/v0/item/101.json");
    QSignalSpy finished(&model(), &HackerNewsModel::refreshFinished);
    model().refresh();
    ASSERT_TRUE(model().isLoading());
    // The three are the failed list, the new list and the item, which is held so that the load
    // stays open.
    ASSERT_TRUE(server.waitForRequests(3));
    // Far beyond the 120 s spacing, so what stops the second refresh is the running load.
    clock.advance(500);
    model().refresh();
    EXPECT_EQ(server.requests().size(), 3);
    ASSERT_TRUE(server.respond(0, {200, item(101, "Late")}));
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(title(), "Late");
    EXPECT_FALSE(model().isOffline());
    EXPECT_EQ(server.requests().size(), 3);

    // A later failure keeps the story and says offline; the next success clears it.
    clock.advance(1000);
    // The handler looks at held before answers, so without this the failure set next would never
    // be sent.
    held.clear();
    // The list still answers, but 101 is its only id, so one failing item makes the whole refresh
    // fail.
    answers.insert("/v0/item/101.json", {500, ""});
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(title(), "Late");
    EXPECT_TRUE(model().isOffline());
    clock.advance(121);
    answers.insert("/v0/item/101.json", {200, item(101, "Again")});
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(title(), "Again");
    EXPECT_FALSE(model().isOffline());
}

// A service that comes back is used again without the tile asking: each failure in a row waits
// twice as long before the next attempt, the tile shown asks at once, and a success ends the waits.
TEST_F(HackerNewsModelTest, AfterAFailureTheFeedAsksAgainByItselfOnTheBackoff)
{
    using std::chrono::milliseconds;
    answers.insert("/v0/topstories.json", {503, ""});
    ASSERT_TRUE(refreshed());
    ASSERT_TRUE(model().isOffline());
    EXPECT_EQ(model().retry().waiting(), pellandrine::RetryBackoff::kFirst);
    QSignalSpy finished(&model(), &HackerNewsModel::refreshFinished);
    // The tile shows: asked at once.
    model().tryAgain();
    // The clock has not moved since the failure, so tryAgain() is not bound by the 120 s spacing
    // that holds back refresh().
    EXPECT_TRUE(model().isLoading());
    ASSERT_TRUE(finished.wait(15000));
    // Then by itself, without a refresh of the tile: each attempt at the end of its wait, not
    // before, and each wait twice the last.
    QList<milliseconds> waits;
    // In the first pass the wait is 10 s: at 9999 ms nothing loads, and the last millisecond
    // starts the attempt. It fails with 503 again, so the second pass reads a wait of 20 s.
    for (int attempt = 0; attempt < 3; ++attempt) {
        waits.append(model().retry().waiting());
        scheduler.advance(waits.last() - milliseconds(1));
        EXPECT_FALSE(model().isLoading());
        scheduler.advance(milliseconds(1));
        EXPECT_TRUE(model().isLoading());
        ASSERT_TRUE(finished.wait(15000));
    }
    EXPECT_EQ(waits, (QList<milliseconds>{milliseconds(10'000), milliseconds(20'000), milliseconds(40'000)}));

    // The service is back: the next attempt shows the story, and nothing more is scheduled.
    answers.insert("/v0/topstories.json", {200, "[101]"});
    scheduler.advance(model().retry().waiting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model().isOffline(); }, 15000));
    EXPECT_EQ(title(), "First story");
    EXPECT_FALSE(model().retry().isFailing());
    EXPECT_EQ(model().retry().waiting(), milliseconds(0));
    const qsizetype asked = server.requests().size();
    model().tryAgain();
    // Far longer than the waits recorded above, so a timer left behind would run out and show up
    // as a request.
    scheduler.advance(std::chrono::minutes(10));
    // Time for a request that must not be made.
    QTest::qWait(300);
    EXPECT_EQ(server.requests().size(), asked) << "asked again with nothing failed";
}

TEST_F(HackerNewsModelTest, AnUnreadableCacheIsSetAsideAndTheNetworkAsked)
{
    // The first is no JSON at all; the second is JSON whose id is the text 7 instead of a number.
    // The second is dated now, so if it were accepted it would be fresh and the network would not
    // be asked.
    for (const QByteArray& bytes : {QByteArray("garbage{"), cacheFile(clock.now(), "x").replace("\"id\": 7", "\"id\": \"7\"")}) {
        // Clears the cache written by the previous pass and the file it set aside, so that exactly
        // one is counted below.
        QDir(home.dataHome() + "/Pellandrine").removeRecursively();
        writeCache(bytes);
        HackerNewsModel fresh({paths, defaults, clock, scheduler, log, pool});
        QSignalSpy finished(&fresh, &HackerNewsModel::refreshFinished);
        fresh.refresh();
        ASSERT_TRUE(finished.wait(15000)) << bytes.constData();
        ASSERT_TRUE(fresh.story()) << bytes.constData();
        EXPECT_EQ(fresh.story()->title, "First story");
        const QStringList aside = QDir(home.dataHome() + "/Pellandrine").entryList({"hacker-news.json.unreadable-*"});
        EXPECT_EQ(aside.size(), 1) << bytes.constData();
        // The new story is written to the cache on the pool; a late write could replace the bytes
        // the next pass puts there.
        ASSERT_TRUE(pool.waitForDone(10000));
    }
    EXPECT_FALSE(log.lines.isEmpty());
}

} // namespace hacker_news_model_test
