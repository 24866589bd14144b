/*
 * Runs AgentsPreferences over a fake settings store: an empty store reads as true for both
 * settings without a write, and the last test passes a way to build a second instance over the
 * same store.
 */
#include "support/FakeUserDefaults.h"
#include "support/StoredProperties.h"

#include "agents/AgentsPreferences.h"

#include <gtest/gtest.h>

using namespace quorvelle;
using testing_support::FakeUserDefaults;

namespace {

TEST(AgentsPreferencesTest, EmptyDomainGivesEveryDefaultAndWritesNothing)
{
    FakeUserDefaults defaults;
    const AgentsPreferences settings(defaults);
    EXPECT_TRUE(settings.agentsEnabled());
    EXPECT_TRUE(settings.agentNotifications());
    EXPECT_EQ(defaults.persistCount, 0);
}

TEST(AgentsPreferencesTest, ReadingStoredValues)
{
    // Only a stored bool counts. The integer 0 and the text "off" are not converted to false, so
    // both read as the default, true.
    testing_support::expectStoredReads<AgentsPreferences>({
        {"agentsEnabled", false, false},
        {"agentsEnabled", qint64(0), true},
        {"agentNotifications", "off", true},
    });
}

TEST(AgentsPreferencesTest, EveryAssignmentIsWrittenButOnlyChangesAreAnnounced)
{
    FakeUserDefaults defaults;
    AgentsPreferences settings(defaults);
    const int checked = testing_support::expectStoredProperties(
        settings, defaults, [](const QMetaProperty&) { return QVariant(); },
        [&] { return std::make_unique<AgentsPreferences>(defaults); });
    EXPECT_EQ(checked, 2);
}

} // namespace
