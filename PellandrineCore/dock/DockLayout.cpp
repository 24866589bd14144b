/*
 * Computes how a row or column of entries rearranges during a drag or under a hovering drop.
 * Pointer movement goes through dragged, which returns a new state and stores nothing; shift and
 * extraLength read the state held in drag, and moveTarget and settleOffset turn a state into the
 * outcome of a release. Positions are compared with the laid-out frames, without shifts, so
 * entries that make room do not themselves change the target.
 */
#include "DockLayout.h"

#include <algorithm>

namespace pellandrine {

double DockLayout::length(const QUuid& id) const
{
    const auto frame = frames.constFind(id);
    if (frame == frames.cend())
        return 0;
    return isHorizontal ? frame->width() : frame->height();
}

double DockLayout::centre(const QRectF& frame) const
{
    return isHorizontal ? frame.center().x() : frame.center().y();
}

double DockLayout::shift(const QUuid& id, int index) const
{
    if (dropIndex)
        return index < *dropIndex ? -dropHalfGap : dropHalfGap;
    if (!drag || id == drag->id)
        return 0;
    // Without a frame the slot would be the bare spacing of 8, and the neighbours would move by a
    // meaningless amount.
    if (!items.contains(drag->id) || !frames.contains(drag->id))
        return 0;
    const double s = slot(drag->id);
    const int start = drag->startIndex;
    const int target = drag->targetIndex;
    // The neighbours close in from both sides by half a slot each, together the whole slot that
    // extraLength takes off.
    if (drag->isRemoving) {
        if (index < start)
            return s / 2;
        if (index > start)
            return -s / 2;
        return 0;
    }
    // Only entries between the old and the new position move. With start 1, target 3 and a dragged
    // entry 64 long, entries 2 and 3 move by -72.
    if (start < target && start < index && index <= target)
        return -s;
    if (target < start && target <= index && index < start)
        return s;
    return 0;
}

double DockLayout::extraLength() const
{
    if (dropIndex)
        return 2 * dropHalfGap;
    if (drag && drag->isRemoving && items.contains(drag->id) && frames.contains(drag->id))
        return -slot(drag->id);
    return 0;
}

double DockLayout::distanceFromEdge(DockEdge edge, QPointF translation)
{
    switch (edge) {
    case DockEdge::bottom: return -translation.y();
    case DockEdge::left: return translation.x();
    case DockEdge::right: return -translation.x();
    }
    return 0;
}

DockLayout::DragState DockLayout::dragged(const DragState& drag, QPointF translation, DockEdge edge) const
{
    DragState next = drag;
    next.translation = translation;
    next.isRemoving = distanceFromEdge(edge, translation) > removeDistance;
    next.targetIndex = drag.startIndex;
    const auto own = frames.constFind(drag.id);
    if (!next.isRemoving && own != frames.cend()) {
        // With centres at 32, 104 and 176, moving the second entry by 80 gives 184. That is past
        // both others, so the target is 2.
        const double reach = centre(*own) + (isHorizontal ? translation.x() : translation.y());
        int passed = 0;
        for (const QUuid& id : items) {
            const auto frame = frames.constFind(id);
            if (id != drag.id && frame != frames.cend() && centre(*frame) < reach)
                ++passed;
        }
        next.targetIndex = passed;
    }
    return next;
}

int DockLayout::dropIndexAt(double position) const
{
    int before = 0;
    for (const QUuid& id : items) {
        const auto frame = frames.constFind(id);
        if (frame != frames.cend() && centre(*frame) < position)
            ++before;
    }
    return before;
}

std::optional<QUuid> DockLayout::moveTarget(const DragState& drag) const
{
    if (drag.targetIndex == drag.startIndex || drag.targetIndex < 0 || drag.targetIndex >= items.size())
        return std::nullopt;
    return items[drag.targetIndex];
}

QPointF DockLayout::settleOffset(const DragState& drag) const
{
    const int start = drag.startIndex;
    const int target = drag.targetIndex;
    double passed = 0;
    if (start < target) {
        // The passed entries may differ in length, so their own slots are added up. A drag of 80
        // past one entry 64 long leaves 80 - 72 = 8 to glide.
        for (int i = start + 1; i <= target && i < items.size(); ++i)
            passed += slot(items[i]);
    } else if (target < start) {
        for (int i = std::max(target, 0); i < start && i < items.size(); ++i)
            passed -= slot(items[i]);
    }
    QPointF offset = drag.translation;
    if (isHorizontal)
        offset.rx() -= passed;
    else
        offset.ry() -= passed;
    return offset;
}

std::optional<QUuid> DockLayout::insertBefore() const
{
    if (dropIndex && *dropIndex >= 0 && *dropIndex < items.size())
        return items[*dropIndex];
    return std::nullopt;
}

} // namespace pellandrine
