/*
 * Checks a list of clock zones kept in user defaults under worldClockZones: how it is read,
 * changed and written back. Each test prepares a fake store, builds WorldClockZones on it, then
 * compares the object with the store. The identifiers and the labelled cities are checked apart,
 * because they can differ in length.
 */
#include "support/FakeUserDefaults.h"

#include "weather/WorldClockZones.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

QStringList labels(const WorldClockZones& zones)
{
    QStringList list;
    for (const auto& city : zones.cities())
        list.append(city.label);
    return list;
}

TEST(WorldClockZonesTest, StoredZonesOrNewYorkAndLondon)
{
    FakeUserDefaults defaults;
    EXPECT_EQ(labels(WorldClockZones(defaults)), QStringList({"NYC", "LDN"}));
    // A plain string under the key is not a list, so the two default cities still show.
    defaults.setString("worldClockZones", "Asia/Tokyo");
    EXPECT_EQ(labels(WorldClockZones(defaults)), QStringList({"NYC", "LDN"}));
    // A stored empty list is respected and does not bring the defaults back.
    defaults.setStringList("worldClockZones", {});
    EXPECT_TRUE(WorldClockZones(defaults).identifiers().isEmpty());
    defaults.setStringList("worldClockZones", {"Asia/Tokyo", "Europe/Rome", "America/New_York"});
    WorldClockZones zones(defaults);
    // Europe/Rome yields no label here, yet it stays among the three identifiers.
    EXPECT_EQ(labels(zones), QStringList({"TYO", "NYC"}));
    EXPECT_EQ(zones.identifiers().size(), 3);
}

TEST(WorldClockZonesTest, ChoosingARowFillsUpButNeverShortensTheList)
{
    struct Case {
        QStringList stored;
        int slot;
        const char* city;
        QStringList expected;
    };
    const Case cases[] = {
        {{"America/New_York", "Europe/London"}, 1, "Asia/Tokyo", {"America/New_York", "Asia/Tokyo"}},
        {{}, 1, "Asia/Dubai", {"Asia/Dubai", "Asia/Dubai"}},
        {{"Europe/Rome"}, 0, "Europe/Berlin", {"Europe/Berlin"}},
        {{"Europe/Rome"}, 1, "Europe/Berlin", {"Europe/Rome", "Europe/Berlin"}},
        {{"Asia/Tokyo", "Asia/Dubai", "Australia/Sydney"}, 0, "Europe/Paris",
         {"Europe/Paris", "Asia/Dubai", "Australia/Sydney"}},
    };
    for (const Case& c : cases) {
        FakeUserDefaults defaults;
        defaults.setStringList("worldClockZones", c.stored);
        WorldClockZones zones(defaults);
        QSignalSpy changed(&zones, &WorldClockZones::identifiersChanged);
        zones.choose(c.slot, QString::fromLatin1(c.city));
        EXPECT_EQ(zones.identifiers(), c.expected) << c.city;
        EXPECT_EQ(defaults.stringList("worldClockZones"), c.expected) << c.city;
        // One signal per choice, even when two rows are filled.
        EXPECT_EQ(changed.size(), 1);
        // The next launch reads the same list.
        EXPECT_EQ(WorldClockZones(defaults).identifiers(), c.expected);
    }
}

TEST(WorldClockZonesTest, SettingTheSameListWritesItWithoutTellingObservers)
{
    FakeUserDefaults defaults;
    WorldClockZones zones(defaults);
    QSignalSpy changed(&zones, &WorldClockZones::identifiersChanged);
    // Nothing was stored before, so this call puts the defaults into the store.
    zones.setIdentifiers(zones.identifiers());
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(defaults.stringList("worldClockZones"), QStringList({"America/New_York", "Europe/London"}));
}

} // namespace
