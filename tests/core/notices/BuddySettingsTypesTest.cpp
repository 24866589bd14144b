/*
 * Pins the raw strings of levels and categories, which must survive a round trip through text, and
 * how two policies compare. Parsing yields an empty optional for text that is not an exact match.
 */
#include <PellandrineCore/notices/BuddyCategory.h>
#include <PellandrineCore/notices/BuddyLevel.h>
#include <PellandrineCore/notices/BuddyPolicy.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(BuddyLevelTest, RawValuesMatchExactly)
{
    // Matching neither folds case nor trims: "All" and " off" are both refused, as is the empty
    // string.
    const struct {
        const char* raw;
        std::optional<BuddyLevel> level;
    } cases[] = {
        {"all", BuddyLevel::all}, {"important", BuddyLevel::important}, {"off", BuddyLevel::off},
        {"All", std::nullopt},    {"Important", std::nullopt},          {" off", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buddyLevelFromRawValue(QString::fromLatin1(c.raw)), c.level) << c.raw;
    for (const auto level : allBuddyLevels)
        EXPECT_EQ(buddyLevelFromRawValue(rawValue(level)), level);
    EXPECT_EQ(title(BuddyLevel::important), "Important only");
}

TEST(BuddyCategoryTest, RawValuesMatchExactly)
{
    // Collected in the order of allBuddyCategories, so the comparison below fails on a reordering
    // as well as on a renamed value.
    QStringList raws;
    for (const auto category : allBuddyCategories) {
        raws.append(rawValue(category));
        EXPECT_EQ(buddyCategoryFromRawValue(rawValue(category)), category);
    }
    EXPECT_EQ(raws, QStringList({"agents", "meetings", "limits", "system", "health"}));
    EXPECT_FALSE(buddyCategoryFromRawValue("Agents"));
    EXPECT_FALSE(buddyCategoryFromRawValue("battery"));
    EXPECT_EQ(title(BuddyCategory::system), "Battery & disk");
}

TEST(BuddyPolicyTest, AbsentQuietHoursDifferFromHoursThatNeverApply)
{
    BuddyPolicy off;
    // Both start equal, so the quiet hours set next are the only difference. Hours 0 to 0 silence
    // nothing, yet the policy must still differ from one without quiet hours.
    BuddyPolicy never = off;
    never.quietHours = QuietHours{0, 0};
    EXPECT_NE(off, never);
    BuddyPolicy alsoNever = never;
    EXPECT_EQ(never, alsoNever);
    alsoNever.categories.insert(BuddyCategory::health);
    EXPECT_NE(never, alsoNever);
}

} // namespace
