/*
 * Checks which notices a BuddyPolicy lets through and which times of day QuietHours covers. The
 * first test turns a level and a category set into the set of rules that pass, by asking the
 * policy about one notice per rule, and compares it with a table. The second walks the edges of
 * hour ranges, including ranges that cross midnight or are empty, with moments in the fixtures'
 * zone.
 */
#include "NoticeFixtures.h"

#include <PellandrineCore/notices/BuddyPolicy.h>
#include <PellandrineCore/notices/QuietHours.h>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace notice_fixtures;

namespace {

QSet<BuddyRule> allowedRules(BuddyLevel level, const QSet<BuddyCategory>& categories)
{
    // Fields not set here keep their defaults, so only level and categories vary between calls.
    BuddyPolicy policy;
    policy.level = level;
    policy.categories = categories;
    QSet<BuddyRule> allowed;
    for (const auto rule : allBuddyRules)
        if (policy.allows(notice("n", rule, at(9))))
            allowed.insert(rule);
    return allowed;
}

TEST(BuddyPolicyAllowsTest, LevelAndCategoriesDecide)
{
    const QSet<BuddyCategory> every(allBuddyCategories.begin(), allBuddyCategories.end());
    using R = BuddyRule;
    // A rule has to pass both tests: its category is in the set and its priority reaches the
    // level. An empty set therefore allows nothing even at level all, and health at level
    // important gives nothing because its four rules are all info.
    const struct {
        BuddyLevel level;
        QSet<BuddyCategory> categories;
        QSet<BuddyRule> allowed;
    } table[] = {
        { BuddyLevel::off, every, {} },
        { BuddyLevel::all, {}, {} },
        { BuddyLevel::all, { BuddyCategory::health }, { R::water, R::focusEnded, R::breakOver, R::daySummary } },
        { BuddyLevel::important, { BuddyCategory::health }, {} },
        { BuddyLevel::important, { BuddyCategory::agents, BuddyCategory::system },
            { R::agentNeedsInput, R::agentFinished, R::agentStopped, R::awayDigest, R::batteryLow, R::batteryCritical,
                R::diskLow } },
        { BuddyLevel::important, every,
            { R::agentNeedsInput, R::agentFinished, R::agentStopped, R::awayDigest, R::meetingSoon, R::meetingStart,
                R::claudeLimit, R::codexSession, R::codexWeek, R::batteryLow, R::batteryCritical, R::diskLow } },
    };
    for (const auto& row : table)
        EXPECT_EQ(allowedRules(row.level, row.categories), row.allowed)
            << rawValue(row.level).toStdString() << " with " << row.categories.size() << " categories";
    EXPECT_EQ(allowedRules(BuddyLevel::all, every).size(), 18);
}

TEST(QuietHoursTest, StartBelongsEndDoesNot)
{
    // The start hour is inside the range and the end hour outside, so 22 to 8 covers 22:00 through
    // 07:59. Equal hours such as 5 and 5 mean no quiet time, not a whole day.
    const struct {
        qint64 start;
        qint64 end;
        int hour;
        int minute;
        bool quiet;
    } table[] = {
        { 22, 8, 21, 59, false },
        { 22, 8, 22, 0, true },
        { 22, 8, 23, 30, true },
        { 22, 8, 0, 0, true },
        { 22, 8, 7, 59, true },
        { 22, 8, 8, 0, false },
        { 9, 17, 8, 59, false },
        { 9, 17, 9, 0, true },
        { 9, 17, 16, 59, true },
        { 9, 17, 17, 0, false },
        { 0, 0, 0, 0, false },
        { 0, 0, 12, 0, false },
        { 5, 5, 5, 30, false },
    };
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    for (const auto& row : table)
        EXPECT_EQ((QuietHours { row.start, row.end }.contains(at(row.hour, row.minute), zone)), row.quiet)
            << row.start << "-" << row.end << " at " << row.hour << ":" << row.minute;

    // The hour is read in the zone handed in, not in UTC: 22:30 here is 21:30 in UTC.
    EXPECT_TRUE((QuietHours { 22, 8 }.contains(at(22, 30), zone)));
    EXPECT_FALSE((QuietHours { 22, 8 }.contains(at(22, 30), QTimeZone::utc())));
}

} // namespace
