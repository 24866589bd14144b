/*
 * Checks how usage limits are taken from token_count events and which event counts when several
 * logs hold some. Single lines first go through CodexUsage::parseLimits, which gives complete
 * limits or nothing. Then a folder of logs is rewritten step by step and searched after each
 * change, once with fresh reads and once with a CodexLimitsReader that lives through the whole
 * sequence. The order of these steps matters, because each expected value depends on the files
 * left by the steps before it.
 */
#include <PellandrineCore/agents/CodexLimitsReader.h>
#include <PellandrineCore/agents/CodexUsage.h>

#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace pellandrine;
using agents_test::epoch;
using agents_test::jsonl;
using agents_test::testNow;
using agents_test::writeFile;

namespace {

// Both arguments are pasted in as they are: rateLimits must be JSON text, which lets a case pass
// null, and timestamp may be text that is no time at all.
QByteArray tokenCount(const QByteArray& timestamp, const QByteArray& rateLimits)
{
    return R"({"timestamp":")" + timestamp
        + R"(","type":"event_msg","payload":{"type":"token_count","info":{"total_token_usage":{"input_tokens":5}},"rate_limits":)"
        + rateLimits + "}}";
}

// Only the primary percentage varies, so it can serve as a label telling which event was picked.
// It comes back as session.usedPercent, while the secondary window stays at 3 percent.
QByteArray limitsWith(double used)
{
    return R"({"primary":{"used_percent":)" + QByteArray::number(used)
        + R"(,"window_minutes":300,"resets_at":1772370000},"secondary":{"used_percent":3,"window_minutes":10080,"resets_at":1772900000}})";
}

// Keeps missing limits as nullopt, so a comparison with 30 fails cleanly instead of reading
// through an empty optional.
std::optional<double> sessionUsed(const std::optional<CodexUsage::Limits>& limits)
{
    return limits ? std::optional<double>(limits->session.usedPercent) : std::nullopt;
}

} // namespace

// A missing or incomplete secondary window drops just that window, but an unusable primary one
// drops the whole result. Numbers of the wrong type or far out of range count as unusable, as
// 1e300 minutes does. The timestamp must parse, and both the outer type event_msg and the inner
// type token_count are required.
TEST(CodexUsageTest, WhichEventsCarryLimits)
{
    // The expected minutes are whole: 300.0 and 300.9 in the cases both end as 300. Reset times
    // arrive in seconds and are compared in milliseconds, so 1772370000 becomes 1772370000000 and
    // 0.5 becomes 500.
    const CodexUsage::Window primary{42.5, 300, epoch(1772370000000)};
    // The 250 ms match the .250Z of the events, so a parser that dropped fractions of a second
    // would fail here.
    const QDateTime asOf(QDate(2026, 3, 1), QTime(11, 0, 0, 250), QTimeZone::utc());
    const struct {
        QByteArray line;
        std::optional<CodexUsage::Limits> expected;
    } cases[] = {
        {tokenCount("2026-03-01T11:00:00.250Z",
                    R"({"primary":{"used_percent":42.5,"window_minutes":300.0,"resets_at":1772370000},"secondary":{"used_percent":3,"window_minutes":10080,"resets_at":0.5}})"),
         CodexUsage::Limits{primary, CodexUsage::Window{3, 10080, epoch(500)}, asOf}},
        {tokenCount("2026-03-01T11:00:00.250Z",
                    R"({"primary":{"used_percent":42.5,"window_minutes":300.9,"resets_at":1772370000}})"),
         CodexUsage::Limits{primary, std::nullopt, asOf}},
        {tokenCount("2026-03-01T11:00:00.250Z",
                    R"({"primary":{"used_percent":42.5,"window_minutes":300,"resets_at":1772370000},"secondary":{"used_percent":3}})"),
         CodexUsage::Limits{primary, std::nullopt, asOf}},
        {tokenCount("2026-03-01T11:00:00.250Z", R"({"primary":{"used_percent":42.5,"window_minutes":300}})"),
         std::nullopt},
        {tokenCount("2026-03-01T11:00:00.250Z",
                    R"({"primary":{"used_percent":42.5,"window_minutes":1e300,"resets_at":1772370000}})"),
         std::nullopt},
        {tokenCount("2026-03-01T11:00:00.250Z",
                    R"({"primary":{"used_percent":42.5,"window_minutes":300,"resets_at":-1e300}})"),
         std::nullopt},
        {tokenCount("2026-03-01T11:00:00.250Z", R"({"primary":{"used_percent":"42.5","window_minutes":300,"resets_at":1}})"),
         std::nullopt},
        {tokenCount("2026-03-01T11:00:00.250Z", R"(null)"), std::nullopt},
        {tokenCount("an hour ago", limitsWith(1)), std::nullopt},
        {R"({"timestamp":"2026-03-01T11:00:00Z","type":"response_item","payload":{"type":"token_count","rate_limits":)"
             + limitsWith(1) + "}}",
         std::nullopt},
        {R"({"timestamp":"2026-03-01T11:00:00Z","type":"event_msg","payload":{"type":"agent_message","rate_limits":)"
             + limitsWith(1) + "}}",
         std::nullopt},
    };
    for (const auto& c : cases) {
        // The cases carry no names, so a failure prints the JSON line itself.
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(CodexUsage::parseLimits(QJsonDocument::fromJson(c.line).object()), c.expected);
    }
}

// Read afresh each time, and by one reader that keeps the listing and each log's last limits
// between reads: both must give the same answers.
TEST(CodexUsageTest, TheNewestEventAmongTheLogsWins)
{
    // Each pass builds its own temporary home and reader, so nothing kept in one can reach the
    // other.
    for (const bool kept : { false, true }) {
        SCOPED_TRACE(kept ? "kept reader" : "fresh reads");
        CodexLimitsReader reader;
        const auto limits = [&](const AgentHome& home, const QDateTime& now) {
            return kept ? reader.limits(home, now, FolderChanges::all()) : CodexUsage::limits(home, now);
        };
        testing_support::TempHome temp;
        const AgentHome home(temp.home());
        const QString sessions = temp.path(".codex/sessions/2026/03/01/");
        const QDateTime now = testNow();
        // Asking before the folder exists also gives the kept reader an empty result, which must
        // not hide the logs written next.
        EXPECT_EQ(limits(home, now), std::nullopt);

        writeFile(sessions + "older.jsonl", jsonl({ tokenCount("2026-03-01T09:00:00Z", limitsWith(10)) }),
            now.addSecs(-7200));
        // The 10:40 event has a percentage but neither window length nor reset time, so it is
        // unusable and the 10:30 event with 30 is the last good one.
        writeFile(sessions + "newer.jsonl",
            jsonl({ tokenCount("2026-03-01T10:00:00Z", limitsWith(20)),
                tokenCount("2026-03-01T10:30:00Z", limitsWith(30)),
                // Not usable: the search goes on with the line before.
                tokenCount("2026-03-01T10:40:00Z", R"({"primary":{"used_percent":99}})"),
                R"({"type":"event_msg","payload":{"type":"task_complete"}})" }),
            now.addSecs(-60));
        EXPECT_EQ(sessionUsed(limits(home, now)), 30);

        // A log changed later by a user message, whose last limits are older: the newer event of the
        // log changed before it still wins.
        writeFile(sessions + "touched.jsonl",
            jsonl({ tokenCount("2026-03-01T10:20:00Z", limitsWith(25)),
                R"({"timestamp":"2026-03-01T11:58:00Z","type":"response_item","payload":{"type":"message","role":"user","content":"and now?"}})" }),
            now.addSecs(-5));
        EXPECT_EQ(sessionUsed(limits(home, now)), 30);
        // Now the event in touched.jsonl is from 11:50, later than 10:30, so 35 wins. Both
        // versions of the file have the same length, so its modification time moves from 5 to 4
        // seconds ago to set them apart.
        writeFile(sessions + "touched.jsonl",
            jsonl({ tokenCount("2026-03-01T11:50:00Z", limitsWith(35)),
                R"({"timestamp":"2026-03-01T11:58:00Z","type":"response_item","payload":{"type":"message","role":"user","content":"and now?"}})" }),
            now.addSecs(-4));
        EXPECT_EQ(sessionUsed(limits(home, now)), 35);
        // Emptying the log takes its 35 out of play again, so a kept reader has to drop the limits
        // it remembered for this file.
        writeFile(sessions + "touched.jsonl", "", now.addSecs(-5));

        // A newer log without limits in its tail: the next newest is searched.
        QByteArray noise;
        // Runs until the noise alone is longer than the tail window. The event written before it,
        // with 40 at 11:00, then lies outside the part that is read; if it were seen, it would
        // beat the 30 from 10:30.
        while (noise.size() <= CodexUsage::tailBytes)
            noise += R"({"type":"response_item","payload":{"type":"message","content":"filler filler filler filler"}})"
                     "\n";
        writeFile(sessions + "newest.jsonl", tokenCount("2026-03-01T11:00:00Z", limitsWith(40)) + "\n" + noise,
            now.addSecs(-10));
        EXPECT_EQ(sessionUsed(limits(home, now)), 30);

        // Logs last changed 7 days ago or earlier are not searched.
        writeFile(sessions + "newer.jsonl", "", now.addSecs(-CodexUsage::lookback));
        writeFile(sessions + "newest.jsonl", noise, now.addSecs(-CodexUsage::lookback));
        // The edge is exact: a log changed exactly lookback seconds ago is left out, and one
        // changed a second later is searched and gives its 10. Only the file time moves here; the
        // event inside keeps its 09:00 timestamp, so the age of the file decides and not that of
        // the event.
        agents_test::setModified(sessions + "older.jsonl", now.addSecs(-CodexUsage::lookback));
        EXPECT_EQ(limits(home, now), std::nullopt);
        agents_test::setModified(sessions + "older.jsonl", now.addSecs(-CodexUsage::lookback + 1));
        EXPECT_EQ(sessionUsed(limits(home, now)), 10);
    }
}
