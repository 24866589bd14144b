#include <PellandrineCore/agents/ClaudeUsage.h>
#include <PellandrineCore/agents/ClaudeUsageScanner.h>
#include <PellandrineCore/agents/LogFile.h>

#include <QtCore/QTimeZone>

#include "support/TestDates.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;

namespace {

using testing_support::utc;

QDateTime local(const QTimeZone& zone, int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), zone);
}

TokenUsage use(const QDateTime& date, qint64 tokens)
{
    return TokenUsage{date, tokens};
}

} // namespace

// Every line goes through both readers: the decoded-object rules and the scanner's own decoding
// of the bytes must agree on the use and on the reply it belongs to.
TEST(ClaudeUsageTest, WhichLinesCountAndWithHowManyTokens)
{
    const QDateTime stamp = utc(2026, 3, 1, 10, 0);
    const struct {
        const char* line;
        std::optional<qint64> tokens;
        QByteArray key;
    } cases[] = {
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00.000Z","requestId":"r1","message":{"id":"m1","usage":{"input_tokens":10,"output_tokens":20,"cache_creation_input_tokens":30,"cache_read_input_tokens":1000}}})",
         60, ClaudeUsage::replyKey("m1", QByteArrayView("r1"))},
        // Without cache creation: input plus output.
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"id":"m1","usage":{"input_tokens":10,"output_tokens":20}}})",
         30, ClaudeUsage::replyKey("m1", std::nullopt)},
        // No message id: counts on its own.
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":7}}})", 7, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","requestId":5,"message":{"id":"m1","usage":{}}})", 0,
         ClaudeUsage::replyKey("m1", std::nullopt)},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"id":9,"usage":{"output_tokens":1}}})", 1, {}},
        // Bad numbers count 0, the line still counts as a reply.
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":-5,"output_tokens":2.9,"cache_creation_input_tokens":"40"}}})",
         2, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":1e300,"output_tokens":9007199254740993,"cache_creation_input_tokens":null}}})",
         0, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":9007199254740991,"output_tokens":9007199254740991,"cache_creation_input_tokens":9007199254740991}}})",
         qint64(3) * 9007199254740991, {}},
        // Of a repeated key the last one wins.
        {R"({"type":"user","type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":1,"input_tokens":4}}})",
         4, {}},
        {R"({"type":"user","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":10}}})", std::nullopt, {}},
        {R"({"timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":10}}})", std::nullopt, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"content":"no usage"},"usage":{}})",
         std::nullopt, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":[1,2]}})", std::nullopt, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":"usage"})", std::nullopt, {}},
        {R"({"type":"assistant","timestamp":"yesterday","message":{"usage":{"input_tokens":10}}})", std::nullopt, {}},
        {R"({"type":"assistant","timestamp":1772359200,"message":{"usage":{"input_tokens":10}}})", std::nullopt, {}},
        {R"({"type":"assistant","message":{"usage":{"input_tokens":10}}})", std::nullopt, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":10}})",
         std::nullopt, {}},
        {R"(["usage"])", std::nullopt, {}},
        // A subagent's reply repeated in the parent's progress line: its own id, requestId, usage
        // and date; the progress line's are not the reply's.
        {R"({"type":"progress","timestamp":"2026-03-01T10:00:05.000Z","requestId":"outer","data":{"type":"agent_progress","agentId":"a1","message":{"type":"assistant","timestamp":"2026-03-01T10:00:00.000Z","requestId":"r2","message":{"id":"m2","usage":{"input_tokens":3,"output_tokens":40,"cache_creation_input_tokens":500}}}}})",
         543, ClaudeUsage::replyKey("m2", QByteArrayView("r2"))},
        // Without a date of its own it takes the progress line's.
        {R"({"type":"progress","timestamp":"2026-03-01T10:00:00Z","data":{"message":{"type":"assistant","message":{"id":"m2","usage":{"output_tokens":8}}}}})",
         8, ClaudeUsage::replyKey("m2", std::nullopt)},
        {R"({"type":"progress","timestamp":"2026-03-01T10:00:00Z","data":{"message":{"type":"user","message":{"id":"m2","usage":{"output_tokens":8}}}}})",
         std::nullopt, {}},
        {R"({"type":"progress","timestamp":"2026-03-01T10:00:00Z","message":{"id":"m2","usage":{"output_tokens":8}},"data":{"type":"hook_progress"}})",
         std::nullopt, {}},
        {R"({"type":"progress","timestamp":"2026-03-01T10:00:00Z","data":{"message":"usage"}})", std::nullopt, {}},
        {R"({"type":"progress","timestamp":"2026-03-01T10:00:00Z","data":[{"message":{"type":"assistant","message":{"usage":{}}}}]})",
         std::nullopt, {}},
        {R"({"type":"progress","data":{"message":{"type":"assistant","timestamp":5,"message":{"usage":{"output_tokens":8}}}},"timestamp":"2026-03-01T10:00:00Z"})",
         std::nullopt, {}},
        // Escaped names and texts are read as what they spell; the ids by their decoded bytes.
        {R"({"typ\u0065":"assist\u0061nt","timestamp":"2026-03-01T10:00:00\u005a","requestId":"r\"1\\","message":{"\u0069d":"m\u00e9\ud83d\ude00\/","usage":{"input_tokens":5}}})",
         5, ClaudeUsage::replyKey("m\xc3\xa9\xf0\x9f\x98\x80/", QByteArrayView("r\"1\\"))},
        // Every kind of value around the fields, white space between the tokens, texts long and
        // short, full of escapes and beyond ASCII, quotes escaped after runs of backslashes that
        // cross the reader's blocks of 16 and 64 bytes.
        {"{ \"type\" :\t\"assistant\" ,\"message\":{\"content\":[{\"type\":\"text\",\"text\":\"caf\xc3\xa9 \xe6\xbc\xa2 "
         "\xf0\x9f\x98\x80 \\\"usage\\\" \\\\\\\" \\\\\\\\ \\/ \\b\\f\\n\\r\\t \\u003c "
         "0123456789012345678901234567890123456789012345678901234567890\\\\\\\\\\\\\\\\\\\\\\\"\\\\\\\\\"},"
         "{\"n\":[-0,0.5,1E+2,-3e-2,true,false,null,{},[],[[{\"a\":{}}]]]}],"
         "\"usage\":{\"output_tokens\":7,\"cache_creation_input_tokens\":1}},\"timestamp\":\"2026-03-01T10:00:00Z\"}\r",
         8, {}},
        // The marker only as a text: a user's line.
        {R"({"type":"user","timestamp":"2026-03-01T10:00:00Z","message":{"role":"user","content":"usage"},"note":"usage"})",
         std::nullopt, {}},
        // Lines no JSON reader takes count nothing, however much of a reply they hold.
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"content":[1 2],"usage":{"input_tokens":1}}})",
         std::nullopt, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"content":[01],"usage":{"input_tokens":1}}})",
         std::nullopt, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"content":[tru],"usage":{"input_tokens":1}}})",
         std::nullopt, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"content":{"a" 1},"usage":{"input_tokens":1}}})",
         std::nullopt, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":1},"content":"open}})",
         std::nullopt, {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":1}}} x)", std::nullopt,
         {}},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":1}}}{})", std::nullopt,
         {}},
        {R"({"type":"assist\qnt","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":1}}})", std::nullopt,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<ClaudeUsageScanner::Reply> scanned = ClaudeUsageScanner::parseLine(c.line);
        const std::optional<QJsonObject> object = parseLogObject(c.line);
        const std::optional<TokenUsage> decoded = object ? ClaudeUsage::tokenUsage(*object) : std::nullopt;
        ASSERT_EQ(scanned.has_value(), c.tokens.has_value());
        ASSERT_EQ(decoded.has_value(), c.tokens.has_value());
        if (!c.tokens)
            continue;
        EXPECT_EQ(scanned->usage, use(stamp, *c.tokens));
        EXPECT_EQ(*decoded, use(stamp, *c.tokens));
        EXPECT_EQ(scanned->key, c.key);
        EXPECT_EQ(ClaudeUsage::replyKey(*object), c.key);
    }
}

// A count is read as the standard reads the number, however it is spelt: plain digits up to the
// largest count, a leading zero, a fraction, an exponent, a sign, more digits than a double holds.
TEST(ClaudeUsageTest, CountsAreTheNumbersTheStandardReads)
{
    const char* const counts[] = {"0", "7", "00", "07", "0.0", "123456789012345", "999999999999999", "1234567890123456",
                                  "9007199254740991", "9007199254740992", "12345678901234567890", "1e3", "1E3",
                                  "12.5", "-0", "-3", "1e", "0x10", "15e-1", "+5"};
    for (const char* count : counts) {
        SCOPED_TRACE(count);
        const QByteArray line = R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":)"
            + QByteArray(count) + R"(,"output_tokens":1}}})";
        const std::optional<ClaudeUsageScanner::Reply> scanned = ClaudeUsageScanner::parseLine(line);
        const std::optional<QJsonObject> object = parseLogObject(line);
        ASSERT_EQ(scanned.has_value(), object.has_value());
        if (!object)
            continue;
        const std::optional<TokenUsage> decoded = ClaudeUsage::tokenUsage(*object);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(scanned->usage, *decoded);
    }
}

// A quote in a text stepped over is that text's end after an even run of backslashes (none
// among them) and escaped after an odd one, wherever the run falls among the bytes the reader
// looks at together: every run from none to five, starting at every place across three blocks
// of 64 bytes. Where the run is even the text ends early and the rest of the line is no JSON.
TEST(ClaudeUsageTest, AQuoteAfterARunOfBackslashesAnywhereInAText)
{
    for (int run = 0; run <= 5; ++run) {
        for (int place = 0; place < 3 * 64; ++place) {
            const QByteArray text = QByteArray(place, 'x') + QByteArray(run, '\\') + "\"tail";
            const QByteArray line = R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"content":[{"text":")"
                + text + R"("}],"usage":{"input_tokens":3}}})";
            SCOPED_TRACE(line.constData());
            const std::optional<ClaudeUsageScanner::Reply> scanned = ClaudeUsageScanner::parseLine(line);
            ASSERT_EQ(scanned.has_value(), run % 2 == 1);
            ASSERT_EQ(parseLogObject(line).has_value(), run % 2 == 1);
            if (scanned) {
                EXPECT_EQ(scanned->usage.tokens, 3);
            }
        }
    }
}

// Where the scanner's reader is the stricter one, as the JSON standard is: no unpaired surrogate
// in a text it decodes, no number a double cannot hold, no nesting deeper than 1,024.
TEST(ClaudeUsageTest, TheScannerRefusesWhatTheStandardRefuses)
{
    const QByteArray reply =
        R"("type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":3}})";
    const auto nested = [&reply](int depth) {
        return "{" + reply + R"(,"deep":)" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
    };
    const struct {
        QByteArray line;
        std::optional<qint64> tokens;
    } cases[] = {
        {"{" + reply + ",\"text\":\"a\\ttab\"}", 3},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"id":"\ud800","usage":{"input_tokens":3}}})",
         std::nullopt},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":1e400}}})",
         std::nullopt},
        {R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"usage":{"input_tokens":1e-400,"output_tokens":3}}})",
         3},
        {nested(1022), 3},
        {nested(1024), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.left(200).constData());
        const std::optional<ClaudeUsageScanner::Reply> scanned = ClaudeUsageScanner::parseLine(c.line);
        ASSERT_EQ(scanned.has_value(), c.tokens.has_value());
        if (c.tokens) {
            EXPECT_EQ(scanned->usage.tokens, *c.tokens);
        }
    }
}

// The texts the scanner only steps over (content, tool input, signatures) are searched for their
// closing quote and not checked byte by byte; the same fault in a text that is read (the ids a
// reply is known by) refuses the line.
TEST(ClaudeUsageTest, OnlyTheTextsThatAreReadAreCheckedByteByByte)
{
    const auto line = [](const QByteArray& id, const QByteArray& request, const QByteArray& text) {
        return R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","requestId":")" + request
            + R"(","message":{"id":")" + id + R"(","content":[{"type":"text","text":")" + text
            + R"("}],"usage":{"input_tokens":3}}})";
    };
    const QByteArray faults[] = {"a\tb", "a\x01" "b", "bad \xff byte", "overlong \xc0\xaf", "\\q", "\\u12", "\\ud800"};
    for (const QByteArray& fault : faults) {
        SCOPED_TRACE(fault.toHex().constData());
        const std::optional<ClaudeUsageScanner::Reply> stepped = ClaudeUsageScanner::parseLine(line("m1", "r1", fault));
        ASSERT_TRUE(stepped);
        EXPECT_EQ(stepped->usage.tokens, 3);
        EXPECT_EQ(stepped->key, ClaudeUsage::replyKey("m1", QByteArrayView("r1")));
        EXPECT_FALSE(ClaudeUsageScanner::parseLine(line("m1" + fault, "r1", "words")));
        EXPECT_FALSE(ClaudeUsageScanner::parseLine(line("m1", "r1" + fault, "words")));
    }
}

TEST(ClaudeUsageTest, OnlyLinesWithTheQuotedUsageKeyAreDecoded)
{
    // A valid counting line spelled with an escape never reaches the decoder: the marker is a
    // byte test, which the tool never defeats since it writes the key plainly.
    EXPECT_FALSE(ClaudeUsageScanner::parseLine(
        R"({"type":"assistant","timestamp":"2026-03-01T10:00:00Z","message":{"us\u0061ge":{"input_tokens":1}}})"));
}

TEST(ClaudeUsageTest, ReplyKeysNeverCollide)
{
    EXPECT_NE(ClaudeUsage::replyKey("ab", QByteArrayView("c")), ClaudeUsage::replyKey("a", QByteArrayView("bc")));
    EXPECT_NE(ClaudeUsage::replyKey("a", QByteArrayView("")), ClaudeUsage::replyKey("a", std::nullopt));
    EXPECT_NE(ClaudeUsage::replyKey("a-", std::nullopt), ClaudeUsage::replyKey("a", QByteArrayView("-")));
}

TEST(ClaudeUsageTest, SumsHoldAtTheLargestCount)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    EXPECT_EQ(ClaudeUsage::addTokens(max - 1, 5), max);
    EXPECT_EQ(ClaudeUsage::addTokens(2, 3), 5);
    EXPECT_EQ(ClaudeUsage::tokenCount(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(ClaudeUsage::tokenCount(-0.5), 0);
    EXPECT_EQ(ClaudeUsage::tokenCount(12.99), 12);
}

TEST(ClaudeUsageTest, BlocksChainFromTheOldestUseAtLocalHours)
{
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone kolkata("Asia/Kolkata");
    ASSERT_TRUE(berlin.isValid());
    ASSERT_TRUE(kolkata.isValid());
    const auto at = [&](int h, int mi, int s = 0) { return local(berlin, 2026, 6, 1, h, mi, s); };

    const struct {
        const char* name;
        QList<TokenUsage> uses;
        QDateTime now;
        QTimeZone zone;
        std::optional<UsageBlock> expected;
    } cases[] = {
        {"second block holds only its own use",
         {use(at(10, 20), 1), use(at(12, 0), 2), use(at(15, 5), 4)}, at(16, 0), berlin,
         UsageBlock{at(15, 0), at(20, 0), 4, 1}},
        {"a second before the end stays in the first block",
         {use(at(10, 20), 1), use(at(14, 59, 59), 2)}, at(14, 59, 59), berlin, UsageBlock{at(10, 0), at(15, 0), 3, 2}},
        {"on the end starts the next", {use(at(10, 20), 1), use(at(15, 0), 2)}, at(15, 30), berlin,
         UsageBlock{at(15, 0), at(20, 0), 2, 1}},
        {"the last block has run out", {use(at(9, 10), 1)}, at(14, 0), berlin, std::nullopt},
        {"running until its end", {use(at(9, 10), 1)}, at(13, 59, 59), berlin, UsageBlock{at(9, 0), at(14, 0), 1, 1}},
        {"uses after now count in no block", {use(at(9, 10), 1), use(at(20, 0), 5)}, at(10, 0), berlin,
         UsageBlock{at(9, 0), at(14, 0), 1, 1}},
        {"no uses", {}, at(10, 0), berlin, std::nullopt},
        // 10:20 in Kolkata is 04:50 UTC; its local hour began at 04:30 UTC.
        {"half-hour zone", {use(utc(2026, 6, 1, 4, 50), 3)}, utc(2026, 6, 1, 5, 0), kolkata,
         UsageBlock{utc(2026, 6, 1, 4, 30), utc(2026, 6, 1, 9, 30), 3, 1}},
        // Clocks go back at 03:00 CEST to 02:00 CET on 25 October 2026: 02:30 happens twice.
        // The second one (01:30 UTC) starts its block at 02:00 CET, 01:00 UTC.
        {"the repeated hour", {use(utc(2026, 10, 25, 1, 30), 3)}, utc(2026, 10, 25, 2, 0), berlin,
         UsageBlock{utc(2026, 10, 25, 1, 0), utc(2026, 10, 25, 6, 0), 3, 1}},
        {"the first of the repeated hour", {use(utc(2026, 10, 25, 0, 30), 3)}, utc(2026, 10, 25, 1, 0), berlin,
         UsageBlock{utc(2026, 10, 25, 0, 0), utc(2026, 10, 25, 5, 0), 3, 1}},
        // Clocks go forward at 02:00 CET on 29 March 2026: 03:10 CEST is 01:10 UTC, its hour 01:00 UTC.
        {"after the skipped hour", {use(utc(2026, 3, 29, 1, 10), 3)}, utc(2026, 3, 29, 1, 20), berlin,
         UsageBlock{utc(2026, 3, 29, 1, 0), utc(2026, 3, 29, 6, 0), 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClaudeUsage::currentBlock(c.uses, c.now, c.zone), c.expected);
    }
}
