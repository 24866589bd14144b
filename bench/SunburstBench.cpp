// The size chart's costs: the layout of a 1,000,000-file tree and of one folder of 100,000
// children, 100,000 hit tests, and the geometry of a frame of 1,000 arcs (budget: a layout well
// under one frame, 2 ms; a hit test under 10 us).
//     build/release/bench/bench_sunburst
#include "diskdoctor/Sunburst.h"

#include <PellandrineCore/disk/DiskItem.h>
#include <PellandrineCore/disk/SunburstLayout.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <numbers>

using pellandrine::DiskItem;
using pellandrine::DiskItemPtr;

namespace {

// Makes a node whose totals agree with its children: when there are any, the `size` passed in is
// dropped for the sum of theirs, and their file counts are added up. Only a childless node keeps
// the given size; a file then counts 1 and an empty folder 0. Children must be finished first, as
// only their own totals are read.
DiskItemPtr sunburstBenchNode(const QString& path, DiskItem::Kind kind, std::vector<DiskItemPtr> children, qint64 size)
{
    qint64 count = kind == DiskItem::Kind::file ? 1 : 0;
    if (!children.empty()) {
        size = 0;
        for (const DiskItemPtr& child : children) {
            size += child->size;
            count += child->fileCount;
        }
        // Largest child first; the stable sort keeps equal sizes in the order they were added, so
        // the same input gives the same tree.
        std::stable_sort(children.begin(), children.end(),
                         [](const DiskItemPtr& a, const DiskItemPtr& b) { return a->size > b->size; });
    }
    return std::make_shared<DiskItem>(path, kind, size, count, DiskItem::distantPast(), std::nullopt, std::move(children));
}

// `fanOut` folders per level, `depth` levels, `filesPerFolder` files of random sizes in each
// folder of the last level: 20 x 20 x 20 x 125 = 1,000,000 files.
DiskItemPtr sunburstBenchTree(const QString& path, int depth, int fanOut, int filesPerFolder, QRandomGenerator& random)
{
    std::vector<DiskItemPtr> children;
    if (depth == 0) {
        // Sizes run from 1 to 1,048,576 bytes: the 1 added keeps a file from being empty.
        for (int i = 0; i < filesPerFolder; ++i)
            children.push_back(sunburstBenchNode(path + "/f" + QString::number(i), DiskItem::Kind::file, {},
                                                 1 + random.bounded(1 << 20)));
    } else {
        // The generator goes down by reference, so each subtree draws on from where the last one
        // stopped; a copy would repeat the same sizes in sibling folders.
        for (int i = 0; i < fanOut; ++i)
            children.push_back(sunburstBenchTree(path + "/d" + QString::number(i), depth - 1, fanOut, filesPerFolder, random));
    }
    return sunburstBenchNode(path, DiskItem::Kind::folder, std::move(children), 0);
}

// Mean microseconds per call, the loop's own cost included: 50 runs in 100,000,000 ns give 2,000.
// `runs` must be above zero, as it divides the total.
template<typename Work>
double sunburstBenchMicros(int runs, Work work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        work();
    return double(timer.nsecsElapsed()) / 1000.0 / runs;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // A fixed seed repeats the same inputs on each run. The trees and the hit points share this
    // one sequence, so changing how many numbers an earlier step draws changes the data of the
    // later ones.
    QRandomGenerator random(7);
    const DiskItemPtr tree = sunburstBenchTree(QStringLiteral("/home"), 3, 20, 125, random);
    std::printf("tree: %lld files\n", static_cast<long long>(tree->fileCount));

    std::vector<pellandrine::SunburstArc> arcs;
    // The assignment keeps the last result for the arc count, so the timing also takes in freeing
    // the previous run's arcs.
    const double treeLayout = sunburstBenchMicros(50, [&] { arcs = pellandrine::SunburstLayout::arcs(tree); });
    std::printf("layout of the 1,000,000-file tree: %.1f us, %zu arcs\n", treeLayout, arcs.size());

    std::vector<DiskItemPtr> wide;
    for (int i = 0; i < 100000; ++i)
        wide.push_back(sunburstBenchNode("/wide/f" + QString::number(i), DiskItem::Kind::file, {}, 1 + random.bounded(1000)));
    // Two big folders among them, so the folder's layout draws arcs too.
    wide.push_back(sunburstBenchTree(QStringLiteral("/wide/big"), 2, 20, 125, random));
    const DiskItemPtr wideRoot = sunburstBenchNode(QStringLiteral("/wide"), DiskItem::Kind::folder, std::move(wide), 0);
    std::vector<pellandrine::SunburstArc> wideArcs;
    const double wideLayout = sunburstBenchMicros(50, [&] { wideArcs = pellandrine::SunburstLayout::arcs(wideRoot); });
    std::printf("layout of one folder of 100,001 children: %.1f us, %zu arcs\n", wideLayout, wideArcs.size());

    // 250 equal children, each a folder of three generations: 1,000 arcs, the most a chart holds.
    std::vector<DiskItemPtr> full;
    // Each pass adds a chain of four nodes, three folders and a file of 1,000 bytes, so each top
    // folder is 1/250 of the whole 250,000, or 1.44 degrees of a full turn.
    for (int i = 0; i < 250; ++i) {
        const QString top = "/full/t" + QString::number(i);
        full.push_back(sunburstBenchNode(
            top, DiskItem::Kind::folder,
            {sunburstBenchNode(top + "/a", DiskItem::Kind::folder,
                               {sunburstBenchNode(top + "/a/b", DiskItem::Kind::folder,
                                                  {sunburstBenchNode(top + "/a/b/c", DiskItem::Kind::file, {}, 1000)}, 0)},
                               0)},
            0));
    }
    const DiskItemPtr fullRoot = sunburstBenchNode(QStringLiteral("/full"), DiskItem::Kind::folder, std::move(full), 0);
    // Laid out once, outside any timing, for the hit tests alone; the chart below is given the
    // tree itself.
    const std::vector<pellandrine::SunburstArc> fullArcs = pellandrine::SunburstLayout::arcs(fullRoot);

    const auto geometry = pellandrine::SunburstGeometry::of(640, 640);
    std::vector<QPointF> points;
    for (int i = 0; i < 100000; ++i) {
        // Measured clockwise from twelve o'clock, as y grows downwards: angle 0 puts the point at
        // (320, 320 - d), a quarter turn at (320 + d, 320).
        const double angle = random.generateDouble() * 2 * std::numbers::pi;
        // Reaches 10 beyond the half side of 320, so some points may fall outside the square and
        // misses are timed too. Distances are drawn evenly, which crowds the points towards the
        // centre.
        const double d = random.generateDouble() * 330;
        points.push_back(QPointF(320 + d * std::sin(angle), 320 - d * std::cos(angle)));
    }
    int hits = 0;
    // A single run covers the whole list of points, so the printed figure divides by 100,000
    // again. Counting the hits puts each result to use.
    const double hitTests = sunburstBenchMicros(1, [&] {
        for (const QPointF& point : points)
            hits += pellandrine::SunburstLayout::hitTest(fullArcs, geometry, point.x(), point.y()).arc >= 0 ? 1 : 0;
    });
    std::printf("100,000 hit tests over %zu arcs: %.3f us each (%d on arcs)\n", fullArcs.size(), hitTests / 100000, hits);

    quorvelle::Sunburst chart;
    chart.setSize(QSizeF(640, 640));
    chart.showRoot(fullRoot);
    int vertices = 0;
    const double frame = sunburstBenchMicros(20, [&] { vertices = chart.buildFrameForMeasure(); });
    std::printf("geometry of a frame of %d arcs: %.1f us, %d vertices\n", chart.arcCount(), frame, vertices);
    return 0;
}
