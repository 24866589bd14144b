/*
 * Loads a QML item whose properties query DockWidgetCatalogue, then reads the results back in C++.
 * This exercises the path a view takes, including the conversion of values between QML and C++.
 * One known kind is checked in full, and near misses of its raw value show that matching is exact.
 */
#include "support/ViewHarness.h"

#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

#include <memory>

using testing_support::ViewHarness;

namespace {

// Views reach the catalogue by raw value; a raw value that names no kind reads as nothing.
TEST(DockWidgetCatalogueTest, ViewsReadTheCatalogueByRawValue)
{
    ViewHarness harness;
    QQuickItem* item = harness.load(QStringLiteral(R"(
        Item {
            readonly property int count: DockWidgetCatalogue.rawValues.length
            readonly property string first: DockWidgetCatalogue.rawValues[0]
            readonly property string title: DockWidgetCatalogue.title("worldClock")
            readonly property string symbol: DockWidgetCatalogue.symbol("worldClock")
            readonly property string description: DockWidgetCatalogue.description("worldClock")
            readonly property bool settings: DockWidgetCatalogue.opensSettingsOnTap("worldClock")
            readonly property bool known: DockWidgetCatalogue.contains("worldClock")
            readonly property string unknownTitle: DockWidgetCatalogue.title("worldclock")
            readonly property bool unknownSettings: DockWidgetCatalogue.opensSettingsOnTap("worldclock")
            readonly property bool unknown: DockWidgetCatalogue.contains(" worldClock")
        })"));
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    const std::unique_ptr<QQuickItem> owner(item); // the harness hands over items it did not render
    // Pins the size of the catalogue, so adding or removing a kind means changing this number too.
    EXPECT_EQ(item->property("count").toInt(), 105);
    EXPECT_EQ(item->property("first").toString(), "buddy");
    EXPECT_EQ(item->property("title").toString(), "World Clock");
    EXPECT_EQ(item->property("symbol").toString(), "globe");
    EXPECT_EQ(item->property("description").toString(), "Two cities. Click to choose them");
    EXPECT_TRUE(item->property("settings").toBool());
    EXPECT_TRUE(item->property("known").toBool());
    // The lookup is case sensitive: "worldclock" differs from the known value by one letter's case
    // and yields an empty title.
    EXPECT_TRUE(item->property("unknownTitle").toString().isEmpty());
    EXPECT_FALSE(item->property("unknownSettings").toBool());
    // Spaces are not trimmed, so a leading one makes the value unknown.
    EXPECT_FALSE(item->property("unknown").toBool());
    // Asking about unknown kinds must also leave no messages in the harness.
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
