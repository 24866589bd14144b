#include "support/FakeUserDefaults.h"
#include "support/StoredProperties.h"

#include "dock/AppSettings.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace quorvelle;
using testing_support::FakeUserDefaults;

namespace {

TEST(AppSettingsTest, EmptyDomainGivesEveryDefaultAndWritesNothing)
{
    FakeUserDefaults defaults;
    const AppSettings settings(defaults);
    EXPECT_EQ(settings.dockEdge(), DockEdge::bottom);
    EXPECT_FALSE(settings.barAlwaysVisible());
    EXPECT_TRUE(settings.barPeeksForContext());
    EXPECT_EQ(defaults.persistCount, 0);
}

// One stored value under a key, and what the setting of that name reads from it.
struct AppSettingsReadCase {
    const char* key;
    QVariant stored;
    QVariant expected;
};

TEST(AppSettingsTest, ReadingStoredValues)
{
    const AppSettingsReadCase cases[] = {
        {"dockEdge", "left", QVariant::fromValue(DockEdge::left)},
        {"dockEdge", "right", QVariant::fromValue(DockEdge::right)},
        {"dockEdge", "top", QVariant::fromValue(DockEdge::bottom)},
        {"dockEdge", "Left", QVariant::fromValue(DockEdge::bottom)},
        {"dockEdge", true, QVariant::fromValue(DockEdge::bottom)},
        {"barAlwaysVisible", true, true},
        {"barAlwaysVisible", qint64(1), false},
        {"barPeeksForContext", "no", true},
    };
    for (const auto& c : cases) {
        FakeUserDefaults defaults;
        ASSERT_TRUE(defaults.setValue(c.key, c.stored));
        const AppSettings settings(defaults);
        EXPECT_EQ(settings.property(c.key), c.expected) << c.key << " from " << c.stored.toString().toStdString();
        // Reading never rewrites a stored value of the wrong kind.
        EXPECT_EQ(defaults.value(c.key), c.stored) << c.key;
    }
}

TEST(AppSettingsTest, EveryAssignmentIsWrittenButOnlyChangesAreAnnounced)
{
    FakeUserDefaults defaults;
    AppSettings settings(defaults);
    const int checked = testing_support::expectStoredProperties(
        settings, defaults, [](const QMetaProperty&) { return QVariant::fromValue(DockEdge::right); },
        [&] { return std::make_unique<AppSettings>(defaults); });
    EXPECT_EQ(checked, 3);
    EXPECT_EQ(defaults.string("dockEdge"), "right");
}

TEST(AppSettingsTest, AssigningOverAValueOfTheWrongKindReplacesIt)
{
    FakeUserDefaults defaults;
    defaults.setString("barAlwaysVisible", "yes");
    AppSettings settings(defaults);
    QSignalSpy spy(&settings, &AppSettings::barAlwaysVisibleChanged);
    settings.setBarAlwaysVisible(false);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(defaults.kind("barAlwaysVisible"), UserDefaults::Kind::Bool);
}

} // namespace
