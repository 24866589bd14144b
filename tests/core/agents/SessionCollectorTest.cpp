#include <PellandrineCore/agents/ClaudeCodeReader.h>
#include <PellandrineCore/agents/SessionCollection.h>
#include <PellandrineCore/agents/SessionCollector.h>

#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace pellandrine;
using agents_test::jsonl;
using agents_test::testNow;
using agents_test::writeFile;

namespace {

const QByteArray kWorking =
    R"({"type":"assistant","cwd":"/home/me/shop","message":{"stop_reason":null,"content":[{"type":"tool_use","name":"Bash"}]}})";
const QByteArray kDone = R"({"type":"system","subtype":"turn_duration","cwd":"/home/me/shop"})";

// A reader without a watch, counting its calls.
class CountingReader final : public AgentSessionReader {
public:
    QList<AgentSession> sessions(const AgentHome&, const QDateTime&) const override
    {
        ++calls;
        return answer;
    }
    QList<AgentSession> answer;
    mutable int calls = 0;
};

struct Home {
    testing_support::TempHome temp;
    AgentHome home{temp.home()};
    QString project = temp.path(".claude/projects/-home-me-shop");
    std::shared_ptr<ClaudeCodeReader> claude = std::make_shared<ClaudeCodeReader>(std::make_shared<SessionCache>());
    std::shared_ptr<CountingReader> other = std::make_shared<CountingReader>();
    AgentReaderList readers{claude, other};
};

std::optional<QStringList> idsAndStatuses(const std::optional<QList<AgentSession>>& sessions)
{
    if (!sessions)
        return std::nullopt;
    QStringList out;
    for (const AgentSession& session : *sessions)
        out.append(session.id + QLatin1Char('=') + QString::number(session.status.rawValue()));
    return out;
}

} // namespace

// Nothing changed: nothing is built or handed over, and unchanged folders are not listed. What a
// watch reports, a step of ageing, and the other readers' own changes each give a new answer
// equal to a full collection.
TEST(SessionCollectorTest, AnswersOnlyWhenSomethingChanged)
{
    Home h;
    const QDateTime changed = testNow().addSecs(-60);
    writeFile(h.project + "/s1.jsonl", jsonl({kWorking}), changed);
    h.other->answer = {AgentSession{"cursor:1", AgentKind::cursor, "t", std::nullopt, std::nullopt,
                                    AgentStatus::finished, changed}};
    SessionCollector collector;
    const FolderChanges none = FolderChanges::only({});

    // The first collection answers in full, whatever the watch says.
    const auto first = collector.collect(h.readers, h.home, testNow(), none);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, collectSessions(h.readers, h.home, testNow()));
    EXPECT_EQ(idsAndStatuses(first), QStringList({"claude:s1=1", "cursor:1=2"}));
    EXPECT_EQ(h.claude->watchedFolders().size(), 2); // the projects folder and the project

    // Nothing changed: nothing handed over.
    EXPECT_EQ(collector.collect(h.readers, h.home, testNow().addSecs(3), none), std::nullopt);

    // A log written without an event for its folder is not listed...
    writeFile(h.project + "/s1.jsonl", jsonl({kWorking, kDone}), testNow().addSecs(1));
    EXPECT_EQ(collector.collect(h.readers, h.home, testNow().addSecs(6), none), std::nullopt);
    // ...until its folder's event comes, or a full listing.
    const auto finished = collector.collect(h.readers, h.home, testNow().addSecs(9), FolderChanges::only({h.project}));
    EXPECT_EQ(idsAndStatuses(finished), QStringList({"claude:s1=2", "cursor:1=2"}));
    EXPECT_EQ(*finished, collectSessions(h.readers, h.home, testNow().addSecs(9)));

    // An event that changes no session hands over nothing.
    writeFile(h.project + "/summary.jsonl", jsonl({R"({"type":"summary"})"}), testNow().addSecs(10));
    EXPECT_EQ(collector.collect(h.readers, h.home, testNow().addSecs(12), FolderChanges::only({h.project})),
              std::nullopt);

    // Ageing: finished turns idle 7200 s after the log's last change, with no event at all.
    const QDateTime stillFinished = testNow().addSecs(1 + 7200);
    EXPECT_EQ(collector.collect(h.readers, h.home, stillFinished, none), std::nullopt);
    const auto aged = collector.collect(h.readers, h.home, stillFinished.addSecs(3), none);
    EXPECT_EQ(idsAndStatuses(aged), QStringList({"cursor:1=2", "claude:s1=3"}));

    // A reader without a watch is asked every time; its new answer is handed over.
    const int calls = h.other->calls;
    h.other->answer.clear();
    EXPECT_EQ(idsAndStatuses(collector.collect(h.readers, h.home, stillFinished.addSecs(6), none)),
              QStringList({"claude:s1=3"}));
    EXPECT_EQ(h.other->calls, calls + 1);

    // Past the lookback the session leaves, again without an event.
    EXPECT_EQ(idsAndStatuses(collector.collect(h.readers, h.home, testNow().addSecs(1 + 21600 + 1), none)),
              QStringList());
}

// A new collector over the same readers (agents switched off and on) answers in full.
TEST(SessionCollectorTest, ANewCollectorAnswersInFull)
{
    Home h;
    writeFile(h.project + "/s1.jsonl", jsonl({kWorking}), testNow().addSecs(-60));
    SessionCollector first;
    ASSERT_TRUE(first.collect(h.readers, h.home, testNow(), FolderChanges::all()).has_value());
    SessionCollector second;
    const auto answer = second.collect(h.readers, h.home, testNow(), FolderChanges::only({}));
    EXPECT_EQ(idsAndStatuses(answer), QStringList({"claude:s1=1"}));
}
