/*
 * Checks how usage limits and token counts become the content of a tile: figure, note, meter
 * fraction, alert and help text. The current time is passed in and the formats are plain
 * functions, so every expected text follows from a fixed moment. Percentages first drop to zero
 * once their window has reset, then are rounded for Claude or truncated for Codex, while the alert
 * is judged on the unrounded value. Claude falls back from limits to the open block and then to
 * today's count; Codex has limits or an empty tile.
 */
#include <PellandrineCore/agents/AIUsageTiles.h>

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;
using Kind = UsageTileContent::Kind;

namespace {

// A Sunday at 14:00 UTC. The weekdays and times in the expected texts are counted from here, for
// instance a reset 86400 seconds later reads Monday 14:00.
const QDateTime kTilesNow(QDate(2026, 12, 13), QTime(14, 0), QTimeZone::utc());

// Plain formats, so the texts show which moment each one wrote.
UsageTileFormats tilesTestFormats()
{
    // The order matters, as the members are filled by position: time, weekday with time, date with
    // time, then token count. The angle brackets show that a number went through the count format.
    return {[](const QDateTime& d) { return d.toString("HH:mm"); },
            [](const QDateTime& d) { return d.toString("dddd HH:mm"); },
            [](const QDateTime& d) { return d.toString("MMM d, HH:mm"); },
            [](qint64 n) { return QStringLiteral("<%1>").arg(n); }};
}

// Takes the reset relative to kTilesNow, so zero or a negative value makes a window that has
// already reset. The default of 300 minutes is the 5-hour window; weekly ones pass 10080, which is
// 7 days.
CodexUsage::Window tilesTestWindow(double percent, qint64 secondsToReset, qint64 minutes = 300)
{
    return {percent, minutes, kTilesNow.addSecs(secondsToReset)};
}

ClaudeLimits::Limits tilesTestLimits(std::optional<CodexUsage::Window> session, std::optional<CodexUsage::Window> week)
{
    // Stamped two minutes before kTilesNow, hence the "as of 13:58" in the help texts.
    return {std::move(session), std::move(week), kTilesNow.addSecs(-120)};
}

} // namespace

TEST(AIUsageTilesTest, WholePercentagesRoundForClaudeAndTruncateForCodex)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // Halves round away from zero, so 84.5 gives 85 and -2.5 gives -3, while truncation drops the
    // fraction towards zero and gives 84 and -2. Values outside 0 to 100 are not clamped. Huge
    // finite values stop at the ends of qint64, but infinity counts as no number and gives 0.
    const struct {
        double percent;
        qint64 rounded;
        qint64 truncated;
    } cases[] = {
        {84.5, 85, 84}, {84.49, 84, 84}, {85.9, 86, 85}, {99.5, 100, 99}, {0, 0, 0},
        {-5, -5, -5}, {-2.5, -3, -2}, {250, 250, 250},
        // Other tools' files: beyond the integers is held, no number is 0.
        {1e300, kMax, kMax}, {-1e300, kMin, kMin}, {kNaN, 0, 0}, {kInf, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AIUsageTiles::roundedPercent(c.percent), c.rounded) << c.percent;
        EXPECT_EQ(AIUsageTiles::truncatedPercent(c.percent), c.truncated) << c.percent;
    }
}

TEST(AIUsageTilesTest, AWindowAtOrPastItsResetCountsZero)
{
    // One second before the reset the 40 still stands; at the exact reset second it is already 0.
    // A missing window also counts as 0.
    EXPECT_EQ(AIUsageTiles::effectivePercent(tilesTestWindow(40, 1), kTilesNow), 40);
    EXPECT_EQ(AIUsageTiles::effectivePercent(tilesTestWindow(40, 0), kTilesNow), 0);
    EXPECT_EQ(AIUsageTiles::effectivePercent(tilesTestWindow(40, -60), kTilesNow), 0);
    EXPECT_EQ(AIUsageTiles::effectivePercent(std::nullopt, kTilesNow), 0);
}

TEST(AIUsageTilesTest, ClaudeShowsLimitsThenTheBlockThenToday)
{
    const UsageTileFormats f = tilesTestFormats();
    ClaudeUsageSnapshot usage;
    usage.today = {123456, 40};
    // Began one hour ago and ends in four, so the meter stands at 3600 / 18000 = 0.2 and the title
    // reads 18:00.
    usage.block = UsageBlock{kTilesNow.addSecs(-3600), kTilesNow.addSecs(4 * 3600), 45000, 9};
    const QString helpBlock = QStringLiteral("Claude Code tokens in the current 5-hour window, from your local logs. An "
                                             "estimate. For Claude's own percentages, connect the status line in "
                                             "Settings \u203a Buddy.");

    // The alert compares the raw percentage with 85: 85.2 is shown as 85% and alerts, while
    // exactly 85 does not. At its reset a session shows 0% and the title changes from the reset
    // time to "session", though the help still names the reset. Without limits or a block the tile
    // is empty, and hasLoaded picks between "No open window" and "Reading logs…".
    const struct {
        const char* name;
        std::optional<ClaudeLimits::Limits> limits;
        bool withBlock;
        bool hasLoaded;
        UsageTileContent expected;
    } cases[] = {
        {"limits with a week, over the block", tilesTestLimits(tilesTestWindow(85.2, 3600), tilesTestWindow(99.5, 86400, 10080)),
         true, true,
         {Kind::percentages, "Claude \u00b7 resets 15:00", "85%", "week 100%", 0.852, true, {}, {},
          "Claude plan usage as of 13:58.\nSession: 85% used, resets 15:00.\nThis week: 100% used, resets Monday 14:00."}},
        {"exactly 85 keeps the tint, no week", tilesTestLimits(tilesTestWindow(85, 60), std::nullopt), false, true,
         {Kind::percentages, "Claude \u00b7 resets 14:01", "85%", {}, 0.85, false, {}, {},
          "Claude plan usage as of 13:58.\nSession: 85% used, resets 14:01."}},
        {"a session at its reset", tilesTestLimits(tilesTestWindow(97, 0), tilesTestWindow(40, -1, 10080)), false, true,
         {Kind::percentages, "Claude \u00b7 session", "0%", "week 0%", 0, false, {}, {},
          "Claude plan usage as of 13:58.\nSession: 0% used, resets 14:00.\nThis week: 0% used, resets Sunday 13:59."}},
        {"limits without windows", tilesTestLimits(std::nullopt, std::nullopt), false, true,
         {Kind::percentages, "Claude \u00b7 session", "0%", {}, 0, false, {}, {}, "Claude plan usage as of 13:58."}},
        {"the block", std::nullopt, true, true,
         {Kind::tokens, "Claude \u00b7 resets 18:00", "<45000>", "tokens in 5 h", 0.2, false, {}, {}, helpBlock}},
        {"nothing open", std::nullopt, false, true,
         {Kind::empty, "Claude", {}, {}, 0, false, "No open window", "Today <123456> tokens", helpBlock}},
        {"before the first refresh", std::nullopt, false, false,
         {Kind::empty, "Claude", {}, {}, 0, false, "Reading logs\u2026", "Today <123456> tokens", helpBlock}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case, because dropping the block from the shared snapshot would take it
        // from the later cases too.
        ClaudeUsageSnapshot snapshot = usage;
        if (!c.withBlock)
            snapshot.block.reset();
        // The first moment drives the tile, the second the help text. They are equal here; the
        // next test sets them apart.
        const UsageTileContent content = AIUsageTiles::claude(snapshot, c.limits, c.hasLoaded, kTilesNow, kTilesNow, f);
        EXPECT_EQ(content.kind, c.expected.kind);
        EXPECT_EQ(content.title, c.expected.title);
        EXPECT_EQ(content.figure, c.expected.figure);
        EXPECT_EQ(content.figureNote, c.expected.figureNote);
        // The fraction comes from floating-point division, so it is compared with a tolerance.
        EXPECT_NEAR(content.fraction, c.expected.fraction, 1e-9);
        EXPECT_EQ(content.isAlert, c.expected.isAlert);
        EXPECT_EQ(content.message, c.expected.message);
        EXPECT_EQ(content.footnote, c.expected.footnote);
        EXPECT_EQ(content.help, c.expected.help);
    }
}

TEST(AIUsageTilesTest, TheBlockMeterIsTimeGoneAndTheHelpUsesItsOwnMoment)
{
    const UsageTileFormats f = tilesTestFormats();
    ClaudeUsageSnapshot usage;
    // A 5-hour block that began 6 hours ago gives 6 / 5 = 1.2.
    usage.block = UsageBlock{kTilesNow.addSecs(-6 * 3600), kTilesNow.addSecs(-3600), 5, 1};
    // Not refreshed since the block ended: the meter runs past full (the meter clamps).
    EXPECT_GT(AIUsageTiles::claude(usage, std::nullopt, true, kTilesNow, kTilesNow, f).fraction, 1);

    // The tile's tick is before the reset, the help's wall clock after it.
    const auto limits = tilesTestLimits(tilesTestWindow(50, 10), std::nullopt);
    // The session resets at +10 s. The tile is worked out at 0 s and still shows 50%, the help at
    // +20 s and already reports 0%.
    const UsageTileContent content = AIUsageTiles::claude({}, limits, true, kTilesNow, kTilesNow.addSecs(20), f);
    EXPECT_EQ(content.figure, "50%");
    EXPECT_TRUE(content.help.contains("Session: 0% used")) << content.help.toStdString();
}

TEST(AIUsageTilesTest, CodexTruncatesAndTurnsRedAbove85)
{
    const UsageTileFormats f = tilesTestFormats();
    // 85.9 is cut to 85% where Claude would show 86%, and 99.5 to 99% instead of 100%. The alert
    // still fires because 85.9 itself is above 85.
    const CodexUsage::Limits limits{tilesTestWindow(85.9, 3600), tilesTestWindow(99.5, 86400, 10080), kTilesNow.addSecs(-60)};
    const UsageTileContent content = AIUsageTiles::codex(limits, true, kTilesNow, f);
    EXPECT_EQ(content.kind, Kind::percentages);
    EXPECT_EQ(content.title, "Codex \u00b7 5 h");
    EXPECT_EQ(content.figure, "85%");
    EXPECT_EQ(content.figureNote, "week 99%");
    EXPECT_TRUE(content.isAlert);
    EXPECT_EQ(content.help, "Codex limits as of Dec 13, 13:59. 5-hour window resets 15:00.");

    // Resets exactly at kTilesNow, so the figure falls to 0% and the alert goes out with it. The
    // missing week leaves the note empty.
    const CodexUsage::Limits reset{tilesTestWindow(85.9, 0), std::nullopt, kTilesNow};
    const UsageTileContent after = AIUsageTiles::codex(reset, true, kTilesNow, f);
    EXPECT_EQ(after.title, "Codex \u00b7 5 h") << "the title does not follow the reset";
    EXPECT_EQ(after.figure, "0%");
    EXPECT_EQ(after.figureNote, "");
    EXPECT_FALSE(after.isAlert);

    // Loading changes just the message; kind, title and help stay the same.
    for (const bool loaded : {false, true}) {
        const UsageTileContent none = AIUsageTiles::codex(std::nullopt, loaded, kTilesNow, f);
        EXPECT_EQ(none.kind, Kind::empty);
        EXPECT_EQ(none.title, "Codex");
        EXPECT_EQ(none.message, loaded ? "No use this week" : "Reading logs\u2026");
        EXPECT_EQ(none.help, "Codex limits appear after your next Codex turn.");
    }
}
