/*
 * Checks that the bar's settings are read from and written to the user defaults by kind as well as
 * by key. A missing value, an unknown word or a value of the wrong kind reads as the setting's
 * default, and reading writes nothing. Assigning always writes, but signals only when the value
 * read before differs from the new one.
 */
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

TEST(AppSettingsTest, ReadingStoredValues)
{
    // Each row is a key, the stored value and what the setting must then read. Edge names match by
    // exact case, so "Left" falls back to bottom, and the integer 1 is not taken for true.
    testing_support::expectStoredReads<AppSettings>({
        {"dockEdge", "left", QVariant::fromValue(DockEdge::left)},
        {"dockEdge", "right", QVariant::fromValue(DockEdge::right)},
        {"dockEdge", "top", QVariant::fromValue(DockEdge::bottom)},
        {"dockEdge", "Left", QVariant::fromValue(DockEdge::bottom)},
        {"dockEdge", true, QVariant::fromValue(DockEdge::bottom)},
        {"barAlwaysVisible", true, true},
        {"barAlwaysVisible", qint64(1), false},
        {"barPeeksForContext", "no", true},
    });
}

TEST(AppSettingsTest, EveryAssignmentIsWrittenButOnlyChangesAreAnnounced)
{
    FakeUserDefaults defaults;
    AppSettings settings(defaults);
    const int checked = testing_support::expectStoredProperties(
        settings, defaults, [](const QMetaProperty&) { return QVariant::fromValue(DockEdge::right); },
        [&] { return std::make_unique<AppSettings>(defaults); });
    // The edge and the two switches; a setting added to the class changes this count.
    EXPECT_EQ(checked, 3);
    EXPECT_EQ(defaults.string("dockEdge"), "right");
}

TEST(AppSettingsTest, AssigningOverAValueOfTheWrongKindReplacesIt)
{
    FakeUserDefaults defaults;
    defaults.setString("barAlwaysVisible", "yes");
    AppSettings settings(defaults);
    QSignalSpy spy(&settings, &AppSettings::barAlwaysVisibleChanged);
    // The stored text already reads as the default, false, so nothing changes for observers, yet
    // the text must still give way to a real Bool.
    settings.setBarAlwaysVisible(false);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(defaults.kind("barAlwaysVisible"), UserDefaults::Kind::Bool);
}

} // namespace
