#include <PellandrineCore/agents/ClaudeUsageScanner.h>

#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <QtCore/QFile>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace pellandrine;
using agents_test::jsonl;
using agents_test::writeFile;

namespace {

const QDateTime kScanNow(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());

QByteArray stampOf(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

// One line of an assistant reply as Claude Code writes it: one per content block, each with the
// reply's usage so far.
QByteArray replyLine(const QByteArray& messageID, const QByteArray& requestID, const QDateTime& date, int input,
                     int output, int cacheCreation, const QByteArray& block = "text")
{
    QByteArray line = R"({"parentUuid":"p","isSidechain":false,"type":"assistant","cwd":"/home/me/app","message":{)";
    if (!messageID.isEmpty())
        line += R"("id":")" + messageID + R"(",)";
    line += R"("type":"message","role":"assistant","model":"claude-sonnet-4-5","content":[{"type":")" + block
        + R"(","text":"some words"}],"stop_reason":null,"usage":{"input_tokens":)" + QByteArray::number(input)
        + R"(,"cache_creation_input_tokens":)" + QByteArray::number(cacheCreation)
        + R"(,"cache_read_input_tokens":5000,"output_tokens":)" + QByteArray::number(output) + "}}";
    if (!requestID.isEmpty())
        line += R"(,"requestId":")" + requestID + R"(")";
    line += R"(,"timestamp":")" + stampOf(date) + R"("})";
    return line;
}

QByteArray userLine(const QDateTime& date)
{
    return R"({"type":"user","message":{"role":"user","content":[{"type":"tool_result","content":"the word \"usage\" in a tool result"}]},"timestamp":")"
        + stampOf(date) + R"("})";
}

// A subagent's reply as the parent's log repeats it in a progress line, dated a little later.
QByteArray progressLine(const QByteArray& messageID, const QByteArray& requestID, const QDateTime& date, int input,
                        int output, int cacheCreation)
{
    return R"({"parentUuid":"p","isSidechain":false,"type":"progress","parentToolUseID":"toolu_1","data":{"type":"agent_progress","agentId":"a1","prompt":"look around","message":)"
        + replyLine(messageID, requestID, date, input, output, cacheCreation)
        + R"(,"normalizedMessages":[]},"timestamp":")" + stampOf(date.addMSecs(300)) + R"("})";
}

struct Fixture {
    testing_support::TempHome temp;
    AgentHome home{temp.home()};

    QString log(const QString& name) const { return temp.path(".claude/projects/-home-me-app/" + name); }
    void write(const QString& name, const QByteArray& bytes) const { writeFile(log(name), bytes, kScanNow.addSecs(-60)); }
    void append(const QString& name, const QByteArray& bytes) const
    {
        QFile file(log(name));
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        agents_test::setModified(log(name), kScanNow.addSecs(-30));
    }
};

UsageTotal today(ClaudeUsageScanner& scanner, const AgentHome& home, const QDateTime& now = kScanNow,
                 const QTimeZone& zone = QTimeZone::utc())
{
    return scanner.snapshot(home, now, zone).today;
}

// Split content blocks, a streaming snapshot before the final line, a reply without requestId,
// lines without a message id, and a user line that mentions the marker.
QByteArray repliesFixture()
{
    const QDateTime t = kScanNow.addSecs(-3600);
    return jsonl({
        userLine(t),
        // Streaming: the early line carries a partial output count.
        replyLine("msg_A", "req_A", t, 10, 1, 100, "thinking"),
        replyLine("msg_A", "req_A", t.addSecs(2), 10, 50, 100, "thinking"),
        replyLine("msg_A", "req_A", t.addSecs(2), 10, 50, 100, "text"),
        replyLine("msg_A", "req_A", t.addSecs(2), 10, 50, 100, "tool_use"),
        // The same message id under another request is another reply.
        replyLine("msg_A", "req_B", t.addSecs(5), 1, 1, 0),
        // No requestId: known by its message id alone.
        replyLine("msg_C", "", t.addSecs(9), 3, 4, 0, "text"),
        replyLine("msg_C", "", t.addSecs(9), 3, 4, 0, "tool_use"),
        // No message id: each line counts.
        replyLine("", "req_D", t.addSecs(12), 7, 0, 0),
        replyLine("", "req_D", t.addSecs(12), 7, 0, 0),
        // A later line with a smaller total does not replace the larger.
        replyLine("msg_E", "req_E", t.addSecs(20), 100, 30, 0),
        replyLine("msg_E", "req_E", t.addSecs(21), 100, 2, 0),
    });
}
constexpr UsageTotal kRepliesTotal{160 + 2 + 7 + 7 + 7 + 130, 6};

} // namespace

TEST(ClaudeUsageScannerTest, CountsEachReplyOnceWhateverTheReadSize)
{
    Fixture fixture;
    fixture.write("s1.jsonl", repliesFixture());
    for (const qint64 readBytes : {qint64(1), qint64(7), qint64(300), ClaudeUsageScanner::defaultReadBytes}) {
        SCOPED_TRACE(readBytes);
        ClaudeUsageScanner scanner(ClaudeUsageScanner::defaultMaxLineBytes, readBytes);
        EXPECT_EQ(today(scanner, fixture.home), kRepliesTotal);
        EXPECT_EQ(scanner.uses().size(), kRepliesTotal.replies);
        // Nothing new: the same totals, nothing counted twice.
        EXPECT_EQ(today(scanner, fixture.home), kRepliesTotal);
    }
}

// A reply's line is found by its usage key and read from the line break before it, wherever the
// breaks fall among the bytes the scanner looks at together: replies after lines of every length.
// A reply is known by its decoded ids: spelt with escapes it is the same reply.
TEST(ClaudeUsageScannerTest, RepliesAfterLinesOfEveryLengthAndEscapedIds)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-3600);
    QList<QByteArray> lines;
    for (int length = 0; length < 70; ++length) {
        lines.append(length % 7 == 0 ? QByteArray() : R"({"type":"user","text":")" + QByteArray(length, 'x') + R"("})");
        lines.append(replyLine("msg_" + QByteArray::number(length), "req_1", t, 1, 2, 0));
    }
    lines.append(replyLine(R"(msg_\u0041)", R"(req_\u0041)", t, 5, 5, 0));
    lines.append(replyLine("msg_A", "req_A", t, 5, 6, 0));
    fixture.write("s.jsonl", jsonl(lines));
    for (const qint64 readBytes : {qint64(100), ClaudeUsageScanner::defaultReadBytes}) {
        ClaudeUsageScanner scanner(ClaudeUsageScanner::defaultMaxLineBytes, readBytes);
        EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{70 * 3 + 11, 71}));
    }
}

// A large backlog is read on several threads; what counts, and which line of a reply, must not
// depend on that.
TEST(ClaudeUsageScannerTest, ReadingOnThreadsCountsTheSame)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-3000);
    for (int i = 0; i < 12; ++i) {
        QList<QByteArray> lines;
        for (int r = 0; r < 30; ++r) {
            // Replies shared between logs, with the larger line in a later log.
            const QByteArray id = "m" + QByteArray::number((i * 30 + r) % 50);
            lines.append(replyLine(id, "r", t.addSecs(i * 60 + r), 1, i + r, 0));
            lines.append(replyLine("", "", t.addSecs(i * 60 + r), 1, 0, 0));
        }
        fixture.write("s" + QString::number(i) + ".jsonl", jsonl(lines));
    }
    ClaudeUsageScanner sequential;
    ClaudeUsageScanner threaded(ClaudeUsageScanner::defaultMaxLineBytes, 500, 0);
    EXPECT_EQ(threaded.snapshot(fixture.home, kScanNow, QTimeZone::utc()),
              sequential.snapshot(fixture.home, kScanNow, QTimeZone::utc()));
    EXPECT_EQ(threaded.uses(), sequential.uses());
    EXPECT_EQ(sequential.uses().size(), 50 + 12 * 30);
}

// Lines of one reply that follow each other in a log: which of them stands for the reply, with
// its date and its place among the other replies, read at once or across reads, on one thread
// or several.
TEST(ClaudeUsageScannerTest, ALinesRunOfOneReplyKeepsTheLineThatCounts)
{
    const QDateTime t = kScanNow.addSecs(-3600);
    struct Case {
        const char* name;
        QList<QByteArray> lines;
        QList<TokenUsage> uses;
    };
    const QList<Case> cases = {
        {"a larger later line stands, dated as written",
         {replyLine("A", "r", t, 10, 1, 0), replyLine("A", "r", t.addSecs(2), 10, 40, 0)},
         {{t.addSecs(2), 50}}},
        {"of equal lines the first stands",
         {replyLine("A", "r", t, 10, 5, 0), replyLine("A", "r", t.addSecs(3), 10, 5, 0)},
         {{t, 15}}},
        {"a smaller later line changes nothing",
         {replyLine("A", "r", t, 10, 40, 0), replyLine("A", "r", t.addSecs(4), 10, 2, 0),
          replyLine("A", "r", t.addSecs(5), 10, 40, 0)},
         {{t, 50}}},
        {"between other replies, in the order read",
         {replyLine("X", "r", t, 1, 0, 0), replyLine("A", "r", t.addSecs(1), 10, 1, 0),
          replyLine("A", "r", t.addSecs(2), 10, 9, 0), replyLine("Y", "r", t.addSecs(3), 2, 0, 0)},
         {{t, 1}, {t.addSecs(2), 19}, {t.addSecs(3), 2}}},
        {"another reply or a line without id in between",
         {replyLine("A", "r", t, 10, 1, 0), replyLine("B", "r", t.addSecs(1), 3, 0, 0),
          replyLine("A", "r", t.addSecs(2), 10, 9, 0), replyLine("", "r", t.addSecs(3), 4, 0, 0),
          replyLine("A", "r", t.addSecs(4), 10, 20, 0)},
         {{t.addSecs(1), 3}, {t.addSecs(3), 4}, {t.addSecs(4), 30}}},
        {"the same id under another request is another reply",
         {replyLine("A", "r", t, 10, 5, 0), replyLine("A", "q", t.addSecs(1), 10, 5, 0)},
         {{t, 15}, {t.addSecs(1), 15}}},
        {"lines without id each count",
         {replyLine("", "", t, 4, 0, 0), replyLine("", "", t.addSecs(1), 4, 0, 0)},
         {{t, 4}, {t.addSecs(1), 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        fixture.write("s1.jsonl", jsonl(c.lines));
        // A second log makes the threaded scanner read on more than one thread.
        fixture.write("s2.jsonl", jsonl({replyLine("Z", "r", t.addSecs(-100), 1, 0, 0)}));
        for (const qint64 readBytes : {qint64(200), ClaudeUsageScanner::defaultReadBytes}) {
            SCOPED_TRACE(readBytes);
            ClaudeUsageScanner sequential(ClaudeUsageScanner::defaultMaxLineBytes, readBytes);
            ClaudeUsageScanner threaded(ClaudeUsageScanner::defaultMaxLineBytes, readBytes, 0);
            for (ClaudeUsageScanner* scanner : {&sequential, &threaded}) {
                static_cast<void>(scanner->snapshot(fixture.home, kScanNow, QTimeZone::utc()));
                QList<TokenUsage> uses = scanner->uses();
                EXPECT_TRUE(uses.removeOne(TokenUsage{t.addSecs(-100), 1}));
                EXPECT_EQ(uses, c.uses);
            }
        }
    }
}

TEST(ClaudeUsageScannerTest, AReplyOverTwoScansAndTwoFilesCountsOnce)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-600);
    ClaudeUsageScanner scanner;
    fixture.write("s1.jsonl", jsonl({replyLine("m", "r", t, 10, 1, 0)}));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{11, 1}));

    // The final line arrives in the next scan and replaces the streaming one, date included.
    fixture.append("s1.jsonl", jsonl({replyLine("m", "r", t.addSecs(3), 10, 90, 0)}));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{100, 1}));
    EXPECT_EQ(scanner.uses(), (QList<TokenUsage>{{t.addSecs(3), 100}}));

    // A resumed session copies the reply into its own log.
    fixture.write("s2.jsonl", jsonl({replyLine("m", "r", t.addSecs(3), 10, 90, 0)}));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{100, 1}));

    // The first log is cut back to nothing: the copy still counts the reply.
    fixture.write("s1.jsonl", "");
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{100, 1}));
    fixture.write("s2.jsonl", "");
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{0, 0}));
}

// A reply several files gave keeps each file's part: a file read again from its start takes back
// only its own, while other replies of several files age out around it.
TEST(ClaudeUsageScannerTest, AReplyOfThreeFilesKeepsEachFilesPart)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-600);
    const QDateTime old = kScanNow.addSecs(-86400 + 60);
    ClaudeUsageScanner scanner;
    fixture.write("s1.jsonl", jsonl({replyLine("old", "r", old, 5, 0, 0), replyLine("m", "r", t, 100, 0, 0)}));
    fixture.write("s2.jsonl", jsonl({replyLine("old", "r", old, 7, 0, 0), replyLine("m", "r", t, 60, 0, 0)}));
    fixture.write("s3.jsonl", jsonl({replyLine("m", "r", t, 80, 0, 0), replyLine("m", "r", t, 90, 0, 0)}));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{100, 1}));
    EXPECT_TRUE(scanner.uses().contains(TokenUsage{old, 7}));
    // The reply of two files ages out; the one of three stays whole.
    const QDateTime later = kScanNow.addSecs(120);
    EXPECT_EQ(today(scanner, fixture.home, later), (UsageTotal{100, 1}));
    EXPECT_EQ(scanner.uses(), (QList<TokenUsage>{{t, 100}}));

    fixture.write("s1.jsonl", "");
    EXPECT_EQ(today(scanner, fixture.home, later), (UsageTotal{90, 1}));
    fixture.write("s3.jsonl", jsonl({replyLine("m", "r", t, 70, 0, 0)}));
    EXPECT_EQ(today(scanner, fixture.home, later), (UsageTotal{70, 1}));
    fixture.write("s3.jsonl", "");
    EXPECT_EQ(today(scanner, fixture.home, later), (UsageTotal{60, 1}));
    fixture.write("s1.jsonl", jsonl({replyLine("m", "r", t, 65, 0, 0)}));
    EXPECT_EQ(today(scanner, fixture.home, later), (UsageTotal{65, 1}));
    fixture.write("s2.jsonl", "");
    fixture.write("s1.jsonl", "");
    EXPECT_EQ(today(scanner, fixture.home, later), (UsageTotal{0, 0}));
}

// Claude Code repeats every subagent reply in the parent's progress lines; the subagent's own log
// may or may not be there. Each reply counts once either way, in whichever order the logs are read.
TEST(ClaudeUsageScannerTest, SubagentRepliesInProgressLinesCountOnce)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-900);
    fixture.write("parent.jsonl", jsonl({
                                      replyLine("msg_P", "req_P", t, 10, 20, 30),
                                      // In the subagent's log too; its streaming line first.
                                      progressLine("msg_S1", "req_S1", t.addSecs(5), 1, 3, 0),
                                      progressLine("msg_S1", "req_S1", t.addSecs(6), 1, 90, 100),
                                      // Only here: the subagent's log is gone.
                                      progressLine("msg_S2", "req_S2", t.addSecs(9), 2, 40, 0),
                                      progressLine("msg_S2", "req_S2", t.addSecs(9), 2, 40, 0),
                                  }));
    fixture.write("parent/subagents/agent-a1.jsonl", jsonl({
                                                         replyLine("msg_S1", "req_S1", t.addSecs(6), 1, 90, 100),
                                                         // Only in the subagent's log.
                                                         replyLine("msg_S3", "req_S3", t.addSecs(12), 4, 5, 6),
                                                     }));
    const UsageTotal expected{60 + 191 + 42 + 15, 4};
    for (const qint64 parallel : {ClaudeUsageScanner::defaultParallelBytes, qint64(0)}) {
        ClaudeUsageScanner scanner(ClaudeUsageScanner::defaultMaxLineBytes, ClaudeUsageScanner::defaultReadBytes,
                                   parallel);
        EXPECT_EQ(today(scanner, fixture.home), expected);
        EXPECT_EQ(today(scanner, fixture.home), expected);
    }

    // The parent's log alone still counts the replies it repeats.
    fixture.write("parent/subagents/agent-a1.jsonl", "");
    ClaudeUsageScanner scanner;
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{60 + 191 + 42, 3}));
}

// Replies are told apart by their whole id pair, however the texts split, and a missing requestId
// is not an empty one.
TEST(ClaudeUsageScannerTest, IdPairsThatSpellAlikeAreDifferentReplies)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-600);
    const auto line = [&](const QByteArray& id, const QByteArray& request, bool hasRequest) {
        QByteArray text = R"({"type":"assistant","timestamp":")" + stampOf(t) + R"(","message":{"id":")" + id
            + R"(","usage":{"output_tokens":1}})";
        if (hasRequest)
            text += R"(,"requestId":")" + request + R"(")";
        return text + "}";
    };
    fixture.write("s1.jsonl", jsonl({line("ab", "c", true), line("a", "bc", true), line("abc", "", true),
                                     line("abc", "", false), line("ab", "c", true)}));
    ClaudeUsageScanner scanner;
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{4, 4}));
}

TEST(ClaudeUsageScannerTest, ReadsOnlyWholeLinesAndEachOnce)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-600);
    const QByteArray first = replyLine("m1", "r1", t, 1, 1, 0) + '\n';
    const QByteArray second = replyLine("m2", "r2", t, 2, 2, 0);
    ClaudeUsageScanner scanner;

    // No line break at all yet: nothing counted, nothing consumed.
    fixture.write("s.jsonl", second.left(40));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{0, 0}));
    EXPECT_EQ(scanner.offset(fixture.log("s.jsonl")), 0);

    // A finished line, then one still being written.
    fixture.write("s.jsonl", first + second.left(40));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{2, 1}));
    EXPECT_EQ(scanner.offset(fixture.log("s.jsonl")), first.size());

    // Once finished it counts, once.
    fixture.append("s.jsonl", second.mid(40) + '\n');
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{6, 2}));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{6, 2}));
    EXPECT_EQ(scanner.offset(fixture.log("s.jsonl")), first.size() + second.size() + 1);
}

// Tens of thousands of replies: the lists a scan keeps (the replies and their table, the lines each
// reading thread collects, the lines without an id, the uses sorted by time) outgrow the heap into
// pages of their own, and grow, shrink and are read there as in small ones: every reply once, on
// one thread or several, after a log is cut short, and after the oldest uses have aged out.
TEST(ClaudeUsageScannerTest, ManyRepliesCountAsFewDo)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-11 * 3600);
    constexpr int kLogs = 4;
    constexpr int kReplies = 5000;
    constexpr int kSingles = 12000;
    const auto line = [](const QByteArray& id, int output, const QDateTime& at) {
        const QByteArray message = id.isEmpty() ? QByteArray() : R"("id":")" + id + R"(",)";
        return R"({"type":"assistant","message":{)" + message + R"("usage":{"output_tokens":)" + QByteArray::number(output)
            + R"(}},"requestId":"r","timestamp":")" + stampOf(at) + "\"}\n";
    };
    // Each reply twice, a streaming line before its final one; then lines without an id.
    const auto logOf = [&](int log, int replies, int singles) {
        QByteArray bytes;
        for (int r = 0; r < replies; ++r) {
            const QByteArray id = "m" + QByteArray::number(log * kReplies + r);
            bytes += line(id, 1, t.addSecs(r)) + line(id, 3, t.addSecs(r));
        }
        for (int s = 0; s < singles; ++s)
            bytes += line({}, 1, t.addSecs(s));
        return bytes;
    };
    for (int log = 0; log < kLogs; ++log)
        fixture.write("s" + QString::number(log) + ".jsonl", logOf(log, kReplies, kSingles));
    const auto sum = [](const QList<TokenUsage>& uses) {
        qint64 tokens = 0;
        for (const TokenUsage& use : uses)
            tokens += use.tokens;
        return tokens;
    };

    ClaudeUsageScanner sequential;
    ClaudeUsageScanner threaded(ClaudeUsageScanner::defaultMaxLineBytes, ClaudeUsageScanner::defaultReadBytes, 0);
    const ClaudeUsageSnapshot first = sequential.snapshot(fixture.home, kScanNow, QTimeZone::utc());
    EXPECT_EQ(first.today, (UsageTotal{kLogs * (kReplies * 3 + kSingles), kLogs * (kReplies + kSingles)}));
    EXPECT_EQ(threaded.snapshot(fixture.home, kScanNow, QTimeZone::utc()), first);
    EXPECT_EQ(threaded.uses(), sequential.uses());

    // The first log cut down to half its replies: what it gave before is taken back.
    fixture.write("s0.jsonl", logOf(0, kReplies / 2, 0));
    const UsageTotal cut{(kLogs - 1) * (kReplies * 3 + kSingles) + kReplies / 2 * 3,
                         (kLogs - 1) * (kReplies + kSingles) + kReplies / 2};
    for (ClaudeUsageScanner* scanner : {&sequential, &threaded}) {
        EXPECT_EQ(today(*scanner, fixture.home), cut);
        EXPECT_EQ(sum(scanner->uses()), cut.tokens);
    }

    // A day after the middle reply: the uses before it have aged out, the logs are not read again.
    const QDateTime later = t.addSecs(kReplies / 2).addDays(1);
    for (ClaudeUsageScanner* scanner : {&sequential, &threaded}) {
        EXPECT_EQ(today(*scanner, fixture.home, later), UsageTotal{});
        const QList<TokenUsage> uses = scanner->uses();
        EXPECT_EQ(uses.size(), (kLogs - 1) * (kReplies / 2 + kSingles - kReplies / 2));
        EXPECT_EQ(sum(uses), (kLogs - 1) * (kReplies / 2 * 3 + kSingles - kReplies / 2));
    }
}

TEST(ClaudeUsageScannerTest, AShrunkOrReplacedLogIsReadAgainWithoutCountingTwice)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-600);
    const QByteArray a = replyLine("a", "r", t, 1, 0, 0);
    const QByteArray b = replyLine("b", "r", t, 2, 0, 0);
    const QByteArray c = replyLine("", "", t, 4, 0, 0);
    ClaudeUsageScanner scanner;
    fixture.write("s.jsonl", jsonl({a, b, c}));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{7, 3}));

    // Cut down to its first line: only what survives counts.
    fixture.write("s.jsonl", jsonl({a}));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{1, 1}));

    // Replaced by another file under the same name, larger than the old offset.
    const QString replacement = fixture.log("s.jsonl.new");
    writeFile(replacement, jsonl({c, c, replyLine("d", "r", t, 8, 0, 0)}), kScanNow.addSecs(-20));
    ASSERT_TRUE(QFile::remove(fixture.log("s.jsonl")));
    ASSERT_TRUE(QFile::rename(replacement, fixture.log("s.jsonl")));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{16, 3}));

    // Replaced again by a file of the same size and time: another file all the same.
    writeFile(replacement, jsonl({replyLine("e", "r", t, 9, 0, 0)}), kScanNow.addSecs(-20));
    writeFile(fixture.log("s.jsonl"), jsonl({replyLine("f", "r", t, 5, 0, 0)}), kScanNow.addSecs(-20));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{5, 1}));
    ASSERT_TRUE(QFile::remove(fixture.log("s.jsonl")));
    ASSERT_TRUE(QFile::rename(replacement, fixture.log("s.jsonl")));
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{9, 1}));
}

TEST(ClaudeUsageScannerTest, WithChangesOnlyReportedFoldersAreListedAgain)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-600);
    const QString projects = fixture.temp.path(".claude/projects");
    const QString project = projects + "/-home-me-app";
    ClaudeUsageScanner scanner;
    const auto total = [&](const FolderChanges& changes) {
        return scanner.snapshot(fixture.home, kScanNow, QTimeZone::utc(), changes).today;
    };
    fixture.write("s.jsonl", jsonl({replyLine("a", "r", t, 1, 0, 0)}));
    EXPECT_EQ(total(FolderChanges::all()), (UsageTotal{1, 1}));

    fixture.append("s.jsonl", jsonl({replyLine("b", "r", t, 2, 0, 0)}));
    EXPECT_EQ(total(FolderChanges::only({})), (UsageTotal{1, 1})) << "nothing reported, nothing listed";
    EXPECT_EQ(total(FolderChanges::only({project})), (UsageTotal{3, 2}));

    // A new project appears in the reported root.
    writeFile(projects + "/-home-me-web/w.jsonl", jsonl({replyLine("c", "r", t, 4, 0, 0)}), kScanNow.addSecs(-60));
    EXPECT_EQ(total(FolderChanges::only({projects})), (UsageTotal{7, 3}));
    QStringList folders = scanner.folders();
    folders.sort();
    EXPECT_EQ(folders, QStringList({projects, project, projects + "/-home-me-web"}));
}

TEST(ClaudeUsageScannerTest, KeepsTheLastDayAndSumsTodayFromLocalMidnight)
{
    Fixture fixture;
    const QDateTime cutoff = kScanNow.addSecs(-86400);
    fixture.write("old.jsonl", jsonl({replyLine("x", "r", cutoff.addSecs(-1), 1000, 0, 0)}));
    agents_test::setModified(fixture.log("old.jsonl"), cutoff);
    fixture.write("s.jsonl", jsonl({
                                 replyLine("a", "r", cutoff.addMSecs(-1), 1, 0, 0),
                                 replyLine("b", "r", cutoff, 2, 0, 0),
                                 replyLine("c", "r", kScanNow.addSecs(-3600), 4, 0, 0),
                                 // Later than now: today has no upper bound.
                                 replyLine("d", "r", kScanNow.addSecs(60), 8, 0, 0),
                             }));
    ClaudeUsageScanner scanner;
    const ClaudeUsageSnapshot snapshot = scanner.snapshot(fixture.home, kScanNow, QTimeZone::utc());
    // The log last changed on the cut-off is not read; the use on the cut-off stays, but it fell
    // yesterday.
    EXPECT_EQ(snapshot.today, (UsageTotal{12, 2}));
    EXPECT_EQ(scanner.uses().size(), 3);
    ASSERT_TRUE(snapshot.block);
    EXPECT_EQ(snapshot.block->start, kScanNow.addSecs(-3600));
    EXPECT_EQ(snapshot.block->tokens, 4);

    // A day later every use has aged out; the log is still known and not read again.
    const ClaudeUsageSnapshot later = scanner.snapshot(fixture.home, kScanNow.addDays(1).addSecs(61), QTimeZone::utc());
    EXPECT_EQ(later, ClaudeUsageSnapshot{});
    EXPECT_TRUE(scanner.uses().isEmpty());
}

TEST(ClaudeUsageScannerTest, TodayOnTheLongDayWhenClocksGoBack)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    Fixture fixture;
    // 25 October 2026 lasts 25 hours in Berlin; at 23:30 its first half hour is over a day ago.
    const QDateTime now(QDate(2026, 10, 25), QTime(23, 30), berlin);
    fixture.write("s.jsonl", jsonl({
                                 replyLine("a", "r", QDateTime(QDate(2026, 10, 24), QTime(23, 50), berlin), 1, 0, 0),
                                 replyLine("b", "r", QDateTime(QDate(2026, 10, 25), QTime(0, 10), berlin), 2, 0, 0),
                                 replyLine("c", "r", QDateTime(QDate(2026, 10, 25), QTime(0, 40), berlin), 4, 0, 0),
                                 replyLine("d", "r", QDateTime(QDate(2026, 10, 25), QTime(23, 0), berlin), 8, 0, 0),
                             }));
    agents_test::setModified(fixture.log("s.jsonl"), now.addSecs(-60));
    ClaudeUsageScanner scanner;
    EXPECT_EQ(today(scanner, fixture.home, now, berlin), (UsageTotal{12, 2}));
    // At midnight the new day starts from nothing.
    EXPECT_EQ(today(scanner, fixture.home, QDateTime(QDate(2026, 10, 26), QTime(0, 0), berlin), berlin),
              (UsageTotal{0, 0}));
}

TEST(ClaudeUsageScannerTest, ReadsEveryClaudeLocationAndSubfoldersOnce)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-600);
    fixture.write("s.jsonl", jsonl({replyLine("a", "r", t, 1, 0, 0)}));
    // Sub-agents log below the session's folder.
    fixture.write("s/subagents/agent-1.jsonl", jsonl({replyLine("", "", t, 2, 0, 0)}));
    writeFile(fixture.temp.path(".config/claude/projects/p/s.jsonl"), jsonl({replyLine("", "", t, 4, 0, 0)}),
              kScanNow.addSecs(-60));
    // The same folder reached through a link is read once.
    ASSERT_TRUE(QFile::link(fixture.temp.path(".claude"), fixture.temp.path("linked")));
    AgentHome home = fixture.home;
    home.claudeConfigDir = fixture.temp.path("linked");
    ClaudeUsageScanner scanner;
    EXPECT_EQ(today(scanner, home), (UsageTotal{7, 3}));
}

TEST(ClaudeUsageScannerTest, OverlongLinesAreSkippedAndTheRestCounts)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-600);
    const QByteArray small = replyLine("", "", t, 1, 0, 0);
    const QByteArray big = replyLine("", "", t, 1000, 0, 0, QByteArray(400, 'x'));
    const qint64 maxLine = small.size() + 10;
    for (const qint64 readBytes : {qint64(5), qint64(64), qint64(4096)}) {
        SCOPED_TRACE(readBytes);
        ClaudeUsageScanner scanner(maxLine, readBytes);
        fixture.write("s.jsonl", jsonl({small, big, small}) + big.left(300));
        EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{2, 2}));
        // The unfinished long line is where reading resumes.
        EXPECT_EQ(scanner.offset(fixture.log("s.jsonl")), 2 * (small.size() + 1) + big.size() + 1);
        fixture.append("s.jsonl", big.mid(300) + '\n' + small + '\n');
        EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{3, 3}));
    }
}

TEST(ClaudeUsageScannerTest, BadLinesCountNothingAndNeverNegative)
{
    Fixture fixture;
    const QByteArray t = stampOf(kScanNow.addSecs(-600));
    fixture.write("s.jsonl",
                  jsonl({
                      R"({"type":"assistant","timestamp":")" + t + R"(","message":{"usage":{"input_tokens":-50}}})",
                      R"({"type":"assistant","timestamp":")" + t + R"(","message":{"usage":{"input_tokens":1e300}}})",
                      R"({"type":"assistant","timestamp":")" + t + R"(","message":{"usage":{"input_tokens":"12"}}})",
                      R"({"type":"assistant","timestamp":")" + t + R"(","message":{"usage":{"input_tokens":2.75}}})",
                      R"({"type":"assistant","timestamp":"not a date","message":{"usage":{"input_tokens":5}}})",
                      R"({"type":"assistant","timestamp":")" + t + R"(","message":{"usage":{"input_tokens":5})",
                      QByteArray("{\"usage\":\0\xff}", 12),
                      "\"usage\"",
                      R"({"type":"assistant","timestamp":")" + t
                          + R"(","message":{"usage":{"input_tokens":9007199254740991,"output_tokens":9007199254740991}}})",
                  }));
    // Enough huge replies to overflow a plain sum.
    QByteArray many;
    for (int i = 0; i < 600; ++i)
        many += R"({"type":"assistant","timestamp":")" + t
            + R"(","message":{"usage":{"input_tokens":9007199254740991,"output_tokens":9007199254740991,"cache_creation_input_tokens":9007199254740991}}})"
               "\n";
    fixture.write("huge.jsonl", many);
    ClaudeUsageScanner scanner;
    const ClaudeUsageSnapshot snapshot = scanner.snapshot(fixture.home, kScanNow, QTimeZone::utc());
    EXPECT_EQ(snapshot.today.replies, 4 + 1 + 600);
    EXPECT_EQ(snapshot.today.tokens, std::numeric_limits<qint64>::max());
    ASSERT_TRUE(snapshot.block);
    EXPECT_EQ(snapshot.block->tokens, std::numeric_limits<qint64>::max());
}

// A writer killed in the middle of a line leaves it cut short, and the next writer appends a whole
// line right after it: the two run together on one line, which no JSON reader takes, wherever the
// cut fell (inside a text, an escape, a name, a number, the usage object, between tokens). Such a
// line counts nothing, nor does a cut line ended by a line break, and the lines around them count
// as they stand.
TEST(ClaudeUsageScannerTest, ALineCutShortAndRunTogetherWithTheNextCountsNothing)
{
    Fixture fixture;
    const QDateTime t = kScanNow.addSecs(-600);
    QByteArray cut = replyLine("msg_cut", "req_cut", t, 1000, 20, 0);
    cut.replace("some words", R"(a \"quoted\" word, a path C:\\dir\\ {x} [y] \u00e9\n)");
    QByteArray log;
    int whole = 0;
    for (qsizetype length = 1; length < cut.size(); ++length) {
        const QByteArray number = QByteArray::number(length);
        log += replyLine("msg_whole" + number, "req", t, 1, 0, 0) + '\n';
        log += cut.left(length) + replyLine("msg_next" + number, "req", t, 1000, 0, 0) + '\n';
        log += cut.left(length) + '\n';
        ++whole;
    }
    fixture.write("s.jsonl", log);
    ClaudeUsageScanner scanner;
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{whole, whole}));
}

// A writer appends replies in pieces that split lines, while scans run: every reply is counted
// exactly once in the end.
TEST(ClaudeUsageScannerTest, ALogThatGrowsWhileScansRun)
{
    Fixture fixture;
    fixture.write("s.jsonl", "");
    const QString path = fixture.log("s.jsonl");
    constexpr int kReplies = 400;
    QByteArray all;
    for (int i = 0; i < kReplies; ++i) {
        const QByteArray id = "m" + QByteArray::number(i);
        all += replyLine(id, "r", kScanNow.addSecs(-600), 1, 0, 0) + '\n';
        all += replyLine(id, "r", kScanNow.addSecs(-599), 1, 2, 0) + '\n';
    }
    std::atomic<bool> done = false;
    std::thread writer([&] {
        QFile file(path);
        if (file.open(QIODevice::Append | QIODevice::Unbuffered)) {
            for (qsizetype at = 0; at < all.size(); at += 777) {
                file.write(all.mid(at, 777));
                std::this_thread::yield();
            }
        }
        done = true;
    });
    ClaudeUsageScanner scanner(ClaudeUsageScanner::defaultMaxLineBytes, 1000);
    while (!done)
        (void)scanner.snapshot(fixture.home, kScanNow, QTimeZone::utc());
    writer.join();
    EXPECT_EQ(today(scanner, fixture.home), (UsageTotal{3 * kReplies, kReplies}));
}
