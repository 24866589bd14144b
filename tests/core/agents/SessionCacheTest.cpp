#include <PellandrineCore/agents/SessionCache.h>

#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace pellandrine;
using agents_test::testNow;
using agents_test::writeFile;

namespace {

// Lists the folder like a log reader would and counts the parses.
struct CacheHarness {
    SessionCache cache;
    QStringList parsed;

    QList<AgentSession> collect(const QString& folder, const QDateTime& now, AgentStatus status = AgentStatus::working)
    {
        return cache.sessions(recentLogFiles(folder, now.addSecs(-21600), false), now,
                              [&](const QString& url, const QDateTime& modified) -> std::optional<AgentSession> {
                                  parsed.append(LogFile::sessionID(url));
                                  if (url.contains(QLatin1String("empty")))
                                      return std::nullopt;
                                  return AgentSession{LogFile::sessionID(url), AgentKind::codex, "t", std::nullopt,
                                                      std::nullopt, status, modified};
                              });
    }
};

} // namespace

TEST(SessionCacheTest, ParsesOnlyNewOrChangedLogs)
{
    testing_support::TempHome home;
    const QString folder = home.path("logs");
    const QDateTime changed = testNow().addSecs(-60);
    writeFile(folder + "/a.jsonl", "1", changed);
    writeFile(folder + "/empty.jsonl", "", changed);
    CacheHarness harness;

    EXPECT_EQ(harness.collect(folder, testNow()).size(), 1);
    EXPECT_EQ(harness.parsed.size(), 2);

    // Nothing changed: nothing is parsed, a log that gave nothing included.
    harness.parsed.clear();
    const auto again = harness.collect(folder, testNow());
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.first().id, QStringLiteral("a"));
    EXPECT_TRUE(harness.parsed.isEmpty());

    // A new modification time: parsed again.
    agents_test::setModified(folder + "/empty.jsonl", changed.addSecs(1));
    harness.collect(folder, testNow());
    EXPECT_EQ(harness.parsed, QStringList({"empty"}));

    // Same time, other size: two appends within one clock tick must still be seen.
    harness.parsed.clear();
    writeFile(folder + "/a.jsonl", "12", changed);
    harness.collect(folder, testNow());
    EXPECT_EQ(harness.parsed, QStringList({"a"}));
}

TEST(SessionCacheTest, AgesWithoutRereadingAndForgetsUnlistedLogs)
{
    testing_support::TempHome home;
    const QString folder = home.path("logs");
    const QDateTime changed = testNow();
    writeFile(folder + "/a.jsonl", "1", changed);
    CacheHarness harness;

    EXPECT_EQ(harness.collect(folder, changed.addSecs(60)).first().status.rawValue(), AgentStatus::working);
    harness.parsed.clear();
    const auto later = harness.collect(folder, changed.addSecs(601));
    EXPECT_EQ(later.first().status.rawValue(), AgentStatus::idle);
    EXPECT_TRUE(harness.parsed.isEmpty());

    // Past the lookback the log is not listed, and the cache drops it: listed again later, it is
    // parsed anew.
    EXPECT_TRUE(harness.collect(folder, changed.addSecs(21601)).isEmpty());
    harness.collect(folder, changed.addSecs(10));
    EXPECT_EQ(harness.parsed, QStringList({"a"}));
    // ...and its stored status is the parsed one, not an aged one.
    EXPECT_EQ(harness.collect(folder, changed.addSecs(20)).first().status.rawValue(), AgentStatus::working);
}

TEST(SessionCacheTest, ReusesEntriesWhateverTheListingOrder)
{
    // The cache looks a log up at its old place first; a listing in another order, with logs
    // added and removed, must still reuse exactly the unchanged ones.
    const auto log = [](const char* name, qint64 stamp) {
        return LogFile{QStringLiteral("/logs/%1.jsonl").arg(name), testNow().addMSecs(-stamp), stamp, 10};
    };
    SessionCache cache;
    QStringList parsed;
    const auto collect = [&](const QList<LogFile>& files) {
        QStringList ids;
        for (const AgentSession& s :
             cache.sessions(files, testNow(), [&](const QString& url, const QDateTime& modified) {
                 parsed.append(LogFile::sessionID(url));
                 return std::optional<AgentSession>(AgentSession{LogFile::sessionID(url), AgentKind::claudeCode, "t",
                                                                 std::nullopt, std::nullopt, AgentStatus::working,
                                                                 modified});
             }))
            ids.append(s.id);
        return ids;
    };
    EXPECT_EQ(collect({log("a", 1), log("b", 2), log("c", 3)}), QStringList({"a", "b", "c"}));
    parsed.clear();
    EXPECT_EQ(collect({log("c", 3), log("d", 4), log("a", 1), log("b", 5)}), QStringList({"c", "d", "a", "b"}));
    EXPECT_EQ(parsed, QStringList({"d", "b"}));
    parsed.clear();
    EXPECT_EQ(collect({log("a", 1), log("b", 5)}), QStringList({"a", "b"}));
    EXPECT_TRUE(parsed.isEmpty());
    // "c" was dropped by the listing before: parsed anew.
    EXPECT_EQ(collect({log("a", 1), log("c", 3)}), QStringList({"a", "c"}));
    EXPECT_EQ(parsed, QStringList({"c"}));
}
