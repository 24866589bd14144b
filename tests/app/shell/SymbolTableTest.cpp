#include "shell/SymbolTable.h"

#include <gtest/gtest.h>

using quorvelle::SymbolTable;

namespace {

// The symbols of the widget catalogue, in catalogue order.
const char* const kCatalogueSymbols[] = {
    "face.smiling", "sparkles", "sparkle", "chevron.left.forwardslash.chevron.right", "doc.on.clipboard",
    "arrow.down.circle", "camera.viewfinder", "mappin.and.ellipse", "translate", "cup.and.heat.waves",
    "eyedropper.halffull", "face.smiling", "clock", "clock.circle", "calendar", "calendar.day.timeline.left",
    "globe", "circle.grid.3x3.fill", "sun.max", "chart.bar.fill", "calendar.badge.clock",
    "list.bullet.rectangle", "cloud.sun", "clock.badge", "sunrise", "wind", "timer", "stopwatch", "drop.fill",
    "cpu", "waveform.path.ecg", "memorychip", "internaldrive", "arrow.up.arrow.down", "chart.xyaxis.line",
    "battery.75percent", "power", "network", "speaker.wave.2", "arrow.triangle.branch", "server.rack",
    "shippingbox", "mug", "iphone", "clock.arrow.circlepath", "number", "key", "curlybraces", "lock.doc",
    "number.square", "textformat.123", "textformat", "qrcode", "link", "text.alignleft", "paintpalette",
    "plus.forwardslash.minus", "ruler", "dollarsign.arrow.circlepath", "note.text", "text.badge.plus",
    "number.circle", "hourglass", "beach.umbrella", "moon.stars", "clock.fill", "circle.grid.2x2",
    "person.2.wave.2", "chart.bar.xaxis", "calendar.circle", "alarm", "lungs", "eye", "figure.stand",
    "checklist", "face.smiling.inverse", "deskclock", "aqi.medium", "sun.max.trianglebadge.exclamationmark",
    "cloud.rain", "cloud.sun.rain", "thermometer.medium", "building.2", "checkmark.circle",
    "list.bullet.circle", "plusminus.circle", "square.stack.3d.up", "folder", "bookmark",
    "thermometer.medium", "cube", "gauge.with.dots.needle.50percent", "cylinder.split.1x2", "list.number",
    "bolt.heart", "powerplug", "dot.radiowaves.left.and.right", "wifi", "bolt.horizontal", "externaldrive",
    "display", "music.note", "mic", "newspaper", "quote.opening",
};

TEST(SymbolTableTest, EveryCatalogueSymbolResolves)
{
    for (const char* name : kCatalogueSymbols)
        EXPECT_TRUE(SymbolTable::codePoint(QString::fromUtf8(name)).has_value()) << name;
}

TEST(SymbolTableTest, UnknownNameDrawsFallbackAndLogsOnce)
{
    QStringList lines;
    SymbolTable::setFailureLog([&](const QString& what, const QString&) { lines << what; });
    SymbolTable table;
    const QString fallback = table.glyph("no.such.symbol");
    EXPECT_FALSE(fallback.isEmpty());
    EXPECT_EQ(table.glyph("no.such.symbol"), fallback);
    EXPECT_NE(table.glyph("cloud.sun"), fallback);
    EXPECT_TRUE(table.glyph("").isEmpty());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("no.such.symbol"));
    SymbolTable::setFailureLog({});
}

} // namespace
