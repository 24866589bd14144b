/*
 * Checks how rate limits are read from the JSON that Claude Code hands to a status line.
 * parseLimits() is tested on JSON objects in memory, with the time of the reading passed in;
 * read() is tested on files, where that time comes from the file's modification time. Both give an
 * empty result when no usable window is found.
 */
#include <PellandrineCore/agents/ClaudeLimits.h>

#include "support/JsonText.h"
#include "AgentFixtures.h"
#include "support/TempHome.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace pellandrine;
using agents_test::epoch;

TEST(ClaudeLimitsTest, WindowsFromTheStatusLineInput)
{
    const QDateTime asOf = agents_test::testNow();
    // Holds the used percentage, the window's length in minutes (5 h = 300) and its reset time.
    // The input gives seconds and epoch() takes milliseconds, hence the three extra zeros.
    const CodexUsage::Window session{87.5, 300, epoch(1772370000000)};
    // 7 days are 10080 minutes. The reset of 1772900000.5 s becomes 1772900000500 ms, so the half
    // second must not be rounded away.
    const CodexUsage::Window week{12, 10080, epoch(1772900000500)};
    // The windows are judged separately: a percentage given as a string drops the five-hour window
    // and keeps the weekly one. The result is empty as a whole once neither is left. 1e300 is
    // accepted as a percentage but not as a reset time, which could not be expressed as a date.
    const struct {
        const char* input;
        std::optional<ClaudeLimits::Limits> expected;
    } cases[] = {
        {R"({"rate_limits":{"five_hour":{"used_percentage":87.5,"resets_at":1772370000},"seven_day":{"used_percentage":12,"resets_at":1772900000.5}}})",
         ClaudeLimits::Limits{session, week, asOf}},
        {R"({"rate_limits":{"five_hour":{"used_percentage":87.5,"resets_at":1772370000}}})",
         ClaudeLimits::Limits{session, std::nullopt, asOf}},
        {R"({"rate_limits":{"five_hour":{"used_percentage":"87.5","resets_at":1772370000},"seven_day":{"used_percentage":12,"resets_at":1772900000.5}}})",
         ClaudeLimits::Limits{std::nullopt, week, asOf}},
        // Odd shares are kept as the file has them (the tiles hold them when they write them); a
        // share that overflows to no number names no window.
        {R"({"rate_limits":{"five_hour":{"used_percentage":-5,"resets_at":1772370000}}})",
         ClaudeLimits::Limits{CodexUsage::Window{-5, 300, epoch(1772370000000)}, std::nullopt, asOf}},
        {R"({"rate_limits":{"five_hour":{"used_percentage":250,"resets_at":1772370000}}})",
         ClaudeLimits::Limits{CodexUsage::Window{250, 300, epoch(1772370000000)}, std::nullopt, asOf}},
        {R"({"rate_limits":{"five_hour":{"used_percentage":1e300,"resets_at":1772370000}}})",
         ClaudeLimits::Limits{CodexUsage::Window{1e300, 300, epoch(1772370000000)}, std::nullopt, asOf}},
        {R"({"rate_limits":{"five_hour":{"used_percentage":1e999,"resets_at":1772370000}}})", std::nullopt},
        {R"({"rate_limits":{"five_hour":{"used_percentage":87.5}}})", std::nullopt},
        {R"({"rate_limits":{"five_hour":{"used_percentage":87.5,"resets_at":1e300}}})", std::nullopt},
        {R"({"rate_limits":{"five_hour":[87.5,1772370000]}})", std::nullopt},
        {R"({"rate_limits":{}})", std::nullopt},
        {R"({"rate_limits":"none"})", std::nullopt},
        {R"({"model":{"id":"x"}})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ClaudeLimits::parseLimits(testing_support::jsonObject(c.input), asOf), c.expected);
    }
}

TEST(ClaudeLimitsTest, ReadsTheStatusFileAsOfItsModification)
{
    testing_support::TempHome temp;
    const QDateTime now = agents_test::testNow();
    // Differs from now by 90 s, so the comparison below can tell the file's time from the time of
    // the call.
    const QDateTime written = now.addSecs(-90);
    const QString status = temp.path("status.json");
    agents_test::writeFile(status, R"({"rate_limits":{"seven_day":{"used_percentage":40,"resets_at":0}}})", written);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. A reset time of 0 is a real value here and not a missing one.
    EXPECT_EQ(ClaudeLimits::read(status, now),
              (ClaudeLimits::Limits{std::nullopt, CodexUsage::Window{40, 10080, epoch(0)}, written}));

    EXPECT_EQ(ClaudeLimits::read(temp.path("missing.json"), now), std::nullopt);
    // Valid JSON, but with an array at the top where an object is needed.
    agents_test::writeFile(status, R"([{"rate_limits":{}}])", written);
    EXPECT_EQ(ClaudeLimits::read(status, now), std::nullopt);
    agents_test::writeFile(status, R"({"rate_limits":)", written);
    EXPECT_EQ(ClaudeLimits::read(status, now), std::nullopt);
    // A folder instead of a file has to give an empty result too.
    EXPECT_EQ(ClaudeLimits::read(temp.home(), now), std::nullopt);
    // Bounded: a status file far beyond one status-line input is not read.
    agents_test::writeFile(status, "{\"pad\":\"" + QByteArray(ClaudeLimits::maxStatusFileBytes, 'x')
                               + R"(","rate_limits":{"seven_day":{"used_percentage":40,"resets_at":0}}})", written);
    // The padding alone reaches the limit and the rest of the text goes past it. The JSON is
    // otherwise valid and holds a good weekly window, so size is the reason for the empty result.
    EXPECT_EQ(ClaudeLimits::read(status, now), std::nullopt);
}
