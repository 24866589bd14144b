/*
 * Turns a tree of sized items into a flat list of arcs and answers questions about that list.
 * Spans are shares of a whole turn, running clockwise from twelve o'clock; only drawnAngles
 * converts them to radians. The walk gives each child a part of its parent's span, so nesting can
 * later be read from ring and span alone, without links to a parent. Indexes from emphasised and
 * hitTest belong to the list they were given and mean nothing in a rebuilt one.
 */
#include "SunburstLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellandrine {

namespace {

constexpr int sunburstLayoutDeepestRing = SunburstLayout::ringCount - 1;

void sunburstLayoutVisit(const DiskItem& item, int depth, std::optional<SunburstColor> inherited, double start,
                         double end, std::vector<SunburstArc>& out)
{
    if (depth > sunburstLayoutDeepestRing)
        return;
    if (item.size < 1 || item.children.empty())
        return;
    double cursor = start;
    // The divisor is the item's own size, not the sum of its children, so bytes that no child
    // accounts for stay as an empty stretch of the span.
    const double total = double(item.size);
    for (size_t i = 0; i < item.children.size(); ++i) {
        const DiskItemPtr& child = item.children[i];
        if (!child || child->size < 1)
            continue;
        // In a span from 0 to 0.5, a child of 200 bytes in an item of 1000 gets 0.5 * 200 / 1000 =
        // 0.1 of the turn.
        const double sweep = (end - start) * double(child->size) / total;
        if (sweep >= SunburstLayout::minimumSweep) {
            // The index counts skipped children too, so a neighbour too small to draw does not
            // change the colours after it.
            SunburstColor color = SunburstLayout::tint(qsizetype(i), child->kind);
            if (child->kind != DiskItem::Kind::smallItems && inherited)
                color = *inherited;
            // Rounding must never push the last arc past its parent's end.
            const double arcEnd = std::min(end, cursor + sweep);
            out.push_back(SunburstArc{child, cursor, arcEnd, depth, color});
            if (child->kind == DiskItem::Kind::folder || child->kind == DiskItem::Kind::package)
                sunburstLayoutVisit(*child, depth + 1, color, cursor, arcEnd, out);
        }
        cursor += sweep;
    }
}

} // namespace

std::vector<SunburstArc> SunburstLayout::arcs(const DiskItemPtr& root)
{
    std::vector<SunburstArc> out;
    if (root)
        sunburstLayoutVisit(*root, 0, std::nullopt, 0, 1, out);
    return out;
}

SunburstColor SunburstLayout::tint(qsizetype position, DiskItem::Kind kind)
{
    if (kind == DiskItem::Kind::smallItems)
        return SunburstColor::gray;
    return SunburstColor(std::max<qsizetype>(0, position) % 8);
}

double SunburstLayout::fillOpacity(int ring, DiskItem::Kind kind)
{
    static constexpr double byRing[ringCount] = {0.95, 0.72, 0.52, 0.38};
    const double base = byRing[std::clamp(ring, 0, ringCount - 1)];
    return kind == DiskItem::Kind::file ? base * 0.7 : base;
}

std::optional<int> SunburstLayout::emphasised(const std::vector<SunburstArc>& arcs, const std::optional<QString>& id)
{
    if (!id || id->isEmpty())
        return std::nullopt;
    for (size_t i = 0; i < arcs.size(); ++i) {
        if (arcs[i].item->id == *id)
            return int(i);
    }
    return std::nullopt;
}

bool SunburstLayout::isInside(const SunburstArc& arc, const SunburstArc& outer)
{
    return arc.ring > outer.ring && arc.start >= outer.start - containmentTolerance
        && arc.end <= outer.end + containmentTolerance;
}

double SunburstLayout::emphasisOpacity(const std::vector<SunburstArc>& arcs, int index, std::optional<int> emphasised)
{
    if (!emphasised || *emphasised < 0 || size_t(*emphasised) >= arcs.size() || index == *emphasised)
        return 1.0;
    if (index < 0 || size_t(index) >= arcs.size())
        return 0.4;
    return isInside(arcs[size_t(index)], arcs[size_t(*emphasised)]) ? 1.0 : 0.4;
}

std::pair<double, double> SunburstLayout::drawnAngles(double start, double end)
{
    constexpr double turn = 2 * std::numbers::pi;
    const double sweep = (end - start) * turn;
    // The two limits meet at a sweep of 0.04 radians: above it the inset is fixed, below it the
    // inset shrinks with the arc.
    const double inset = std::min(0.1 * sweep, 0.004);
    return {start * turn - std::numbers::pi / 2 + inset, end * turn - std::numbers::pi / 2 - inset};
}

SunburstHit SunburstLayout::hitTest(const std::vector<SunburstArc>& arcs, const SunburstGeometry& geometry, double x,
                                    double y)
{
    if (geometry.isEmpty() || !std::isfinite(x) || !std::isfinite(y))
        return {};
    const double dx = x - geometry.width * 0.5;
    const double dy = y - geometry.height * 0.5;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < geometry.holeRadius)
        return {SunburstHit::Kind::hole, -1};
    // With a radius of 100, a distance of 70 gives (70 - 30) / 17.5 = 2.29, which is ring 2.
    const double ringPosition = (d - geometry.holeRadius) / geometry.ringWidth;
    if (ringPosition >= ringCount)
        return {};
    const int ring = int(ringPosition);
    // This argument order puts zero at twelve o'clock and grows clockwise: three o'clock is 0.25,
    // while nine o'clock comes out as -0.25 and is brought to 0.75.
    double a = std::atan2(dx, -dy) / (2 * std::numbers::pi);
    if (a < 0)
        a += 1;
    for (size_t i = 0; i < arcs.size(); ++i) {
        const SunburstArc& arc = arcs[i];
        // The end is excluded, so a border shared by two arcs belongs to the later one alone.
        if (arc.ring == ring && arc.start <= a && a < arc.end)
            return {SunburstHit::Kind::arc, int(i)};
    }
    return {};
}

} // namespace pellandrine
