/*
 * Checks how a disk tree becomes the arcs of a ring chart, and which arc a point of the chart
 * belongs to. Small builders make trees whose sizes are easy to turn into fractions of a circle,
 * and a table pairs each tree with its expected arcs and some probe points. For a row, the arcs
 * are laid out once, the hovered id is resolved to an index into that same list, and both the text
 * descriptions and the probes read it. Two further tests cover the angles actually drawn and the
 * number of arcs produced by very wide or very deep trees.
 */
#include <PellandrineCore/disk/SunburstLayout.h>

#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using namespace pellandrine;

namespace {

// A leaf that counts as one file. The arc descriptions show only the last part of the path, so
// "/r/a" appears as "a".
DiskItemPtr sunburstFile(const QString& path, qint64 size)
{
    return std::make_shared<DiskItem>(path, DiskItem::Kind::file, size, 1, DiskItem::distantPast(), std::nullopt,
                                      std::vector<DiskItemPtr>{});
}

// Takes the path of the folder that contains the fold, not a path of its own. The expected arcs
// therefore name it "Smaller items" rather than after that folder.
DiskItemPtr sunburstFold(const QString& folder, qint64 size)
{
    return std::make_shared<DiskItem>(folder, DiskItem::Kind::smallItems, size, 3, DiskItem::distantPast(),
                                      std::nullopt, std::vector<DiskItemPtr>{});
}

// Sized by its children, largest first, as the scanner leaves a folder.
DiskItemPtr sunburstFolder(const QString& path, std::vector<DiskItemPtr> children)
{
    qint64 size = 0;
    qint64 count = 0;
    for (const DiskItemPtr& child : children) {
        size += child->size;
        count += child->fileCount;
    }
    // The sort has to be stable: equal children keep the order they were given in, and a top-level
    // child's colour follows its position. The row with nine files of 100 bytes relies on this to
    // get f0 to f8 in order.
    std::stable_sort(children.begin(), children.end(),
                     [](const DiskItemPtr& a, const DiskItemPtr& b) { return a->size > b->size; });
    return std::make_shared<DiskItem>(path, DiskItem::Kind::folder, size, count, DiskItem::distantPast(),
                                      std::nullopt, std::move(children));
}

// A folder of `count` files of `size` each, named f0, f1...
DiskItemPtr sunburstFlat(int count, qint64 size)
{
    std::vector<DiskItemPtr> files;
    for (int i = 0; i < count; ++i)
        files.push_back(sunburstFile("/r/f" + QString::number(i), size));
    return sunburstFolder("/r", std::move(files));
}

// Builds from the leaf outwards, wrapping the node so far in one more folder per pass. Level 0 is
// "/r" itself, so a depth of 6 gives the root, six folders named d and the leaf. Every node has
// size 100 and so would span the whole turn.
DiskItemPtr sunburstChain(int depth)
{
    DiskItemPtr node = sunburstFile("/r" + QString("/d").repeated(depth) + "/leaf", 100);
    for (int level = depth; level >= 0; --level)
        node = sunburstFolder("/r" + QString("/d").repeated(level), {node});
    return node;
}

// The colour's number is the index, so the names must stay in the order of the enumerators, and a
// new colour needs its name here.
const char* sunburstColorName(SunburstColor color)
{
    static const char* names[] = {"blue", "purple", "pink", "orange", "yellow", "green", "teal", "indigo", "gray"};
    return names[int(color)];
}

// A point of the 200 x 200 area (hole radius 30, ring width 17.5) at `turn` of the circle and
// distance `d` from the centre.
struct SunburstProbe {
    double turn;
    double d;
    // "hole", "none" or the hit arc's item name.
    QString expected;
    double width = 200;
    double height = 200;
};

struct SunburstCase {
    const char* name;
    // A function rather than a finished tree, so each tree is built when its row runs and not
    // while the static table is initialised.
    std::function<DiskItemPtr()> tree;
    // Every arc as "name ring [start,end) colour fill emphasis", in list order.
    QStringList arcs;
    // The path of the item under the pointer. Without one, every arc is expected at emphasis 1.0.
    std::optional<QString> hovered = std::nullopt;
    std::vector<SunburstProbe> probes = {};
};

// Takes the whole list and an index because an arc's emphasis depends on its relation to the
// emphasised arc, which is also given as an index into this list.
QString sunburstDescribe(const std::vector<SunburstArc>& arcs, int index, std::optional<int> emphasised)
{
    const SunburstArc& arc = arcs[size_t(index)];
    // The buffer behind qPrintable lasts only until the end of the full expression, so it has to
    // stay inside the call. Three decimals suffice to tell the laid-out fractions apart.
    return QString::asprintf("%s %d [%.3f,%.3f) %s %.3f %.1f", qPrintable(arc.item->name), arc.ring, arc.start, arc.end,
                             sunburstColorName(arc.color), SunburstLayout::fillOpacity(arc.ring, arc.item->kind),
                             SunburstLayout::emphasisOpacity(arcs, index, emphasised));
}

// Turns run clockwise from twelve o'clock while y grows downwards, hence the sine for x and the
// subtracted cosine for y. A turn of 0.25 at distance 38.75 in a 200 x 200 area is the point
// (138.75, 100), to the right of the centre.
QString sunburstProbe(const std::vector<SunburstArc>& arcs, const SunburstProbe& probe)
{
    const SunburstGeometry geometry = SunburstGeometry::of(probe.width, probe.height);
    const double angle = probe.turn * 2 * std::numbers::pi;
    const SunburstHit hit = SunburstLayout::hitTest(arcs, geometry, probe.width / 2 + probe.d * std::sin(angle),
                                                    probe.height / 2 - probe.d * std::cos(angle));
    // The arc index is read only for a hit of kind arc; the other two kinds return before it is
    // used.
    switch (hit.kind) {
    case SunburstHit::Kind::hole:
        return QStringLiteral("hole");
    case SunburstHit::Kind::none:
        return QStringLiteral("none");
    case SunburstHit::Kind::arc:
        break;
    }
    return arcs[size_t(hit.arc)].item->name;
}

// Ring midpoints in the 200 x 200 area.
constexpr double sunburstRing0 = 38.75;
// The hole's radius plus one and a half ring widths: 30 + 17.5 * 1.5 = 56.25.
constexpr double sunburstRing1 = 56.25;

const SunburstCase sunburstCases[] = {
    {"root without children: no arcs, only the hole answers",
     [] { return sunburstFolder("/r", {}); },
     {},
     std::nullopt,
     {{0.0, 10, "hole"}, {0.25, sunburstRing0, "none"}, {0.5, 200, "none"}}},
    {"root of size 0: no arcs",
     [] { return sunburstFolder("/r", {sunburstFile("/r/a", 0), sunburstFile("/r/b", 0)}); },
     {},
     std::nullopt,
     {{0.1, sunburstRing0, "none"}}},
    {"a child of 0 bytes gets no angle; the next one is purple by its position",
     [] { return sunburstFolder("/r", {sunburstFile("/r/a", 10), sunburstFile("/r/z", 0)}); },
     {"a 0 [0.000,1.000) blue 0.665 1.0"},
     std::nullopt,
     {}},
    {"zero-sized child listed first keeps its position for the palette",
     [] {
         // Built by hand: a folder that lists an empty child before a full one.
         return std::make_shared<DiskItem>(
             "/r", DiskItem::Kind::folder, 10, 1, DiskItem::distantPast(), std::nullopt,
             std::vector<DiskItemPtr>{sunburstFile("/r/empty", 0), sunburstFile("/r/all", 10)});
     },
     {"all 0 [0.000,1.000) purple 0.665 1.0"},
     std::nullopt,
     {{0.0, sunburstRing0, "all"}, {0.999, sunburstRing0, "all"}}},
    {"3 bytes in 1,000 consume their angle and leave a gap nothing answers in",
     [] {
         // Built by hand because sunburstFolder would sort the 3-byte file last, and the gap has
         // to come first. The file takes 3 / 1000 = 0.003 of the turn, below the 0.004 needed to
         // be drawn, so the next arc starts at 0.003 and keeps its second-place colour.
         return std::make_shared<DiskItem>(
             "/r", DiskItem::Kind::folder, 1000, 2, DiskItem::distantPast(), std::nullopt,
             std::vector<DiskItemPtr>{sunburstFile("/r/tiny", 3), sunburstFile("/r/rest", 997)});
     },
     {"rest 0 [0.003,1.000) purple 0.665 1.0"},
     std::nullopt,
     {{0.0015, sunburstRing0, "none"}, {0.0031, sunburstRing0, "rest"}}},
    {"4 bytes in 1,000 are exactly the threshold and drawn",
     [] { return sunburstFolder("/r", {sunburstFile("/r/big", 996), sunburstFile("/r/four", 4)}); },
     {"big 0 [0.000,0.996) blue 0.665 1.0", "four 0 [0.996,1.000) purple 0.665 1.0"},
     std::nullopt,
     {{0.998, sunburstRing0, "four"}}},
    {"the threshold is of the whole turn, not of the parent",
     [] {
         // "small" holds 10 % of the turn; its child "part" 3 % of it, 0.003 of the turn.
         return sunburstFolder("/r", {sunburstFile("/r/big", 900),
                                      sunburstFolder("/r/small", {sunburstFile("/r/small/x", 97),
                                                                  sunburstFile("/r/small/part", 3)})});
     },
     {"big 0 [0.000,0.900) blue 0.665 1.0", "small 0 [0.900,1.000) purple 0.950 1.0",
      "x 1 [0.900,0.997) purple 0.504 1.0"},
     std::nullopt,
     {{0.999, sunburstRing1, "none"}}},
    {"six levels deep show four rings and stop",
     [] { return sunburstChain(6); },
     {"d 0 [0.000,1.000) blue 0.950 1.0", "d 1 [0.000,1.000) blue 0.720 1.0", "d 2 [0.000,1.000) blue 0.520 1.0",
      "d 3 [0.000,1.000) blue 0.380 1.0"},
     std::nullopt,
     {{0.5, 30 + 17.5 * 3.5, "d"}, {0.5, 30 + 17.5 * 4 + 0.01, "none"}}},
    {"the ninth top-level child is blue again",
     [] { return sunburstFlat(9, 100); },
     {"f0 0 [0.000,0.111) blue 0.665 1.0", "f1 0 [0.111,0.222) purple 0.665 1.0",
      "f2 0 [0.222,0.333) pink 0.665 1.0", "f3 0 [0.333,0.444) orange 0.665 1.0",
      "f4 0 [0.444,0.556) yellow 0.665 1.0", "f5 0 [0.556,0.667) green 0.665 1.0",
      "f6 0 [0.667,0.778) teal 0.665 1.0", "f7 0 [0.778,0.889) indigo 0.665 1.0",
      "f8 0 [0.889,1.000) blue 0.665 1.0"},
     std::nullopt,
     {{0.0, sunburstRing0, "f0"}, {1.0 / 9, sunburstRing0, "f1"}}},
    {"fold nodes are gray on any ring; below a top folder its colour is inherited",
     [] {
         // Sizes add up to b = 400, a = 600 and the root 1000, so a ends at 0.6 and b at 0.4. The
         // fold on ring 2 keeps the folder opacity 0.520, while the file c beside it gets 0.364.
         return sunburstFolder(
             "/r", {sunburstFolder("/r/a", {sunburstFolder("/r/a/b", {sunburstFile("/r/a/b/c", 300),
                                                                      sunburstFold("/r/a/b", 100)}),
                                           sunburstFile("/r/a/e", 200)}),
                    sunburstFold("/r", 400)});
     },
     {"a 0 [0.000,0.600) blue 0.950 1.0", "b 1 [0.000,0.400) blue 0.720 1.0", "c 2 [0.000,0.300) blue 0.364 1.0",
      "Smaller items 2 [0.300,0.400) gray 0.520 1.0", "e 1 [0.400,0.600) blue 0.504 1.0",
      "Smaller items 0 [0.600,1.000) gray 0.950 1.0"},
     std::nullopt,
     {}},
    {"a hovered arc on ring 1 keeps its descendants and dims its parent and the rest",
     [] {
         // Here a and z are both 500, and the stable sort keeps a first and blue. The single-child
         // chain b, c, f shares the span [0, 0.3), so all three stay at 1.0, while a, which also
         // starts at 0 but lies further in, is dimmed to 0.4.
         return sunburstFolder(
             "/r", {sunburstFolder("/r/a", {sunburstFolder("/r/a/b", {sunburstFolder("/r/a/b/c", {sunburstFile(
                                                                                         "/r/a/b/c/f", 300)})}),
                                           sunburstFile("/r/a/e", 200)}),
                    sunburstFile("/r/z", 500)});
     },
     {"a 0 [0.000,0.500) blue 0.950 0.4", "b 1 [0.000,0.300) blue 0.720 1.0", "c 2 [0.000,0.300) blue 0.520 1.0",
      "f 3 [0.000,0.300) blue 0.266 1.0", "e 1 [0.300,0.500) blue 0.504 0.4", "z 0 [0.500,1.000) purple 0.665 0.4"},
     QStringLiteral("/r/a/b"),
     {}},
    {"a hovered id without an arc emphasises and dims nothing",
     [] { return sunburstFolder("/r", {sunburstFile("/r/a", 999), sunburstFile("/r/tiny", 1)}); },
     {"a 0 [0.000,0.999) blue 0.665 1.0"},
     QStringLiteral("/r/tiny"),
     {}},
    {"hole edge, twelve o'clock, drawn gaps, beyond the rings and wide areas",
     [] { return sunburstFolder("/r", {sunburstFile("/r/a", 500), sunburstFile("/r/b", 500)}); },
     {"a 0 [0.000,0.500) blue 0.665 1.0", "b 0 [0.500,1.000) purple 0.665 1.0"},
     std::nullopt,
     {{0.25, 30, "a"},
      {0.25, 29.999, "hole"},
      {0.0, sunburstRing0, "a"},
      // Within b's inset, where nothing is drawn: b's laid-out span.
      {0.5001, sunburstRing0, "b"},
      // In the one-point gap around the hole.
      {0.75, 30.5, "b"},
      // Ring 1 is empty here.
      {0.25, sunburstRing1, "none"},
      {0.25, 100.01, "none"},
      // A 400 x 200 area: the chart is the centred 200 square; its empty sides answer nothing.
      {0.25, 150, "none", 400, 200},
      {0.25, sunburstRing0, "a", 400, 200},
      {0.25, 0, "none", 0, 200},
      {0.25, 10, "none", 200, 0}}},
};

} // namespace

TEST(SunburstLayoutTest, EdgeCases)
{
    for (const SunburstCase& row : sunburstCases) {
        SCOPED_TRACE(row.name);
        // The root is a temporary that ends with this statement, so the arcs must keep the items
        // they refer to alive for the reads below.
        const std::vector<SunburstArc> arcs = SunburstLayout::arcs(row.tree());
        const std::optional<int> emphasised = SunburstLayout::emphasised(arcs, row.hovered);
        QStringList described;
        for (int i = 0; i < int(arcs.size()); ++i)
            described << sunburstDescribe(arcs, i, emphasised);
        // Comparing one joined text makes a wrong count, order or value show up in a single
        // failure message.
        EXPECT_EQ(described.join('\n').toStdString(), row.arcs.join('\n').toStdString());
        for (const SunburstProbe& probe : row.probes) {
            SCOPED_TRACE(QString::asprintf("probe at turn %.4f, distance %.3f in %gx%g", probe.turn, probe.d,
                                           probe.width, probe.height)
                             .toStdString());
            EXPECT_EQ(sunburstProbe(arcs, probe).toStdString(), probe.expected.toStdString());
        }
    }
}

TEST(SunburstLayoutTest, DrawnAnglesKeepNeighboursApart)
{
    // A wide arc loses 0.004 radians on each side; a thin one keeps 80 % of its sweep.
    const auto [wideStart, wideEnd] = SunburstLayout::drawnAngles(0, 0.5);
    EXPECT_NEAR(wideStart, -std::numbers::pi / 2 + 0.004, 1e-12);
    EXPECT_NEAR(wideEnd, std::numbers::pi / 2 - 0.004, 1e-12);
    // A sweep of 0.02 radians written as a fraction of the turn. The full 0.004 on both sides
    // would leave only 0.012; the expected 0.016 means 0.004 is lost in total.
    const double thin = 0.02 / (2 * std::numbers::pi);
    const auto [thinStart, thinEnd] = SunburstLayout::drawnAngles(0.25, 0.25 + thin);
    EXPECT_NEAR(thinEnd - thinStart, 0.016, 1e-12);
}

// Arcs on one ring do not overlap and each needs at least 0.004 of the turn, so a ring holds at
// most 250 and four rings at most 1,000, whatever the size of the tree. With 250 children each
// share is 10 / 2500 = 0.004, so the comparison has to accept equality.
TEST(SunburstLayoutTest, LayoutStaysBoundedForHugeAndDeepTrees)
{
    // 100,000 equal children: each below the threshold, so none is drawn.
    EXPECT_TRUE(SunburstLayout::arcs(sunburstFlat(100000, 10)).empty());
    // 250 equal children share the turn at exactly the threshold; 251 would each fall below it.
    EXPECT_EQ(SunburstLayout::arcs(sunburstFlat(250, 10)).size(), 250u);
    // Twenty levels deep: only four rings.
    EXPECT_EQ(SunburstLayout::arcs(sunburstChain(20)).size(), 4u);
}
