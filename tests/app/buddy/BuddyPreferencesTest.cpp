/*
 * Checks how BuddyPreferences reads, writes and combines its settings over a fake defaults store.
 * Table-driven helpers shared with other tests do the reading and writing checks, while this code
 * supplies the stored values, the expected results and a non-default value per setting. The last
 * test covers the policy object put together from the single settings.
 */
#include "support/FakeUserDefaults.h"
#include "support/StoredProperties.h"

#include "buddy/BuddyPreferences.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;
using namespace quorvelle;
using testing_support::FakeUserDefaults;

namespace {

// Gives the braces a definite type: QVariant::fromValue cannot deduce one from a bare list.
// Duplicates collapse, as in any set.
QSet<BuddyCategory> categories(std::initializer_list<BuddyCategory> list)
{
    return QSet<BuddyCategory>(list.begin(), list.end());
}

const QSet<BuddyCategory> kAllCategories = categories(
    {BuddyCategory::agents, BuddyCategory::meetings, BuddyCategory::limits, BuddyCategory::system, BuddyCategory::health});

TEST(BuddyPreferencesTest, EmptyDomainGivesEveryDefaultAndWritesNothing)
{
    FakeUserDefaults defaults;
    const BuddyPreferences settings(defaults);
    EXPECT_EQ(settings.buddyLevel(), BuddyLevel::all);
    EXPECT_EQ(settings.buddyCategories(), kAllCategories);
    EXPECT_TRUE(settings.quietHoursOn());
    EXPECT_EQ(settings.quietStartHour(), 22);
    EXPECT_EQ(settings.quietEndHour(), 8);
    EXPECT_EQ(settings.claudeBudgetTokens(), 0);
    EXPECT_TRUE(settings.buddyOnlyUnfocusedAgents());
    // Reading a missing setting must not store its default.
    EXPECT_EQ(defaults.persistCount, 0);
}

TEST(BuddyPreferencesTest, ReadingStoredValues)
{
    // Each row is a key, the stored value and what must be read. Level names match by exact case,
    // and a value of the wrong type gives the default. Unknown categories are dropped, but an
    // empty list stays empty and does not mean all. Hour 30 comes back unclamped. A fractional
    // budget is cut, not rounded: 1500000.9 gives 1500000. Infinity has no integer value and gives
    // 0.
    testing_support::expectStoredReads<BuddyPreferences>({
        {"buddyLevel", "important", QVariant::fromValue(BuddyLevel::important)},
        {"buddyLevel", "off", QVariant::fromValue(BuddyLevel::off)},
        {"buddyLevel", "Important", QVariant::fromValue(BuddyLevel::all)},
        {"buddyLevel", qint64(2), QVariant::fromValue(BuddyLevel::all)},
        {"buddyCategories", QStringList{"agents", "health", "weather"},
         QVariant::fromValue(categories({BuddyCategory::agents, BuddyCategory::health}))},
        {"buddyCategories", QStringList{}, QVariant::fromValue(QSet<BuddyCategory>())},
        {"buddyCategories", "agents", QVariant::fromValue(kAllCategories)},
        {"quietStartHour", qint64(30), qint64(30)},
        {"quietEndHour", false, qint64(8)},
        {"claudeBudgetTokens", qint64(2000000), qint64(2000000)},
        {"claudeBudgetTokens", 1500000.9, qint64(1500000)},
        {"claudeBudgetTokens", "2000000", qint64(0)},
        {"claudeBudgetTokens", std::numeric_limits<double>::infinity(), qint64(0)},
    });
}

// A value different from every default, per setting.
QVariant otherValue(const QMetaProperty& property)
{
    const QString name = QString::fromLatin1(property.name());
    if (name == "buddyLevel")
        return QVariant::fromValue(BuddyLevel::off);
    if (name == "buddyCategories")
        return QVariant::fromValue(categories({BuddyCategory::limits, BuddyCategory::agents}));
    // For the whole-number settings, 7 differs from the defaults 22, 8 and 0.
    return QVariant::fromValue(qint64(7));
}

TEST(BuddyPreferencesTest, EveryAssignmentIsWrittenButOnlyChangesAreAnnounced)
{
    FakeUserDefaults defaults;
    BuddyPreferences settings(defaults);
    // The factory builds a second object over the same store, so a written value can be read back
    // independently of the first object's state.
    const int checked = testing_support::expectStoredProperties(
        settings, defaults, otherValue, [&] { return std::make_unique<BuddyPreferences>(defaults); });
    // Adding or removing a stored property changes this count, and otherValue() may then need a
    // case for it.
    EXPECT_EQ(checked, 7);
    EXPECT_EQ(defaults.string("buddyLevel"), "off");
    // In the categories' own order, whatever order the set holds them in.
    EXPECT_EQ(defaults.stringList("buddyCategories"), QStringList({"agents", "limits"}));
    EXPECT_EQ(defaults.kind("claudeBudgetTokens"), UserDefaults::Kind::Integer);
}

TEST(BuddyPreferencesTest, BuddyPolicyFollowsTheSixSettings)
{
    FakeUserDefaults defaults;
    BuddyPreferences settings(defaults);
    settings.setBuddyLevel(BuddyLevel::important);
    settings.setBuddyCategories(categories({BuddyCategory::agents}));
    // Start and end differ from each other and from their defaults, so swapped or ignored hours
    // would show. The quiet hours switch is still at its default, on.
    settings.setQuietStartHour(9);
    settings.setQuietEndHour(17);
    settings.setBuddyOnlyUnfocusedAgents(false);
    BuddyPolicy expected{BuddyLevel::important, categories({BuddyCategory::agents}), QuietHours{9, 17}, false};
    EXPECT_EQ(settings.buddyPolicy(), expected);

    settings.setQuietHoursOn(false);
    // Switching quiet hours off empties the optional in the policy, whatever hours are set; the
    // other three fields stay the same.
    expected.quietHours.reset();
    EXPECT_EQ(settings.buddyPolicy(), expected);
}

} // namespace
