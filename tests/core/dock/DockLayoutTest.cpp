/*
 * Checks the arithmetic that moves dock entries while one is dragged, pulled out, or while a new
 * widget hovers over them. A drag state is passed through dragged() with the total translation,
 * which returns an updated state; the caller stores it in the layout before asking for shifts and
 * extra length. On release, the settle offset and move target are worked out from the state passed
 * in. The expected numbers come from entry frames with gaps of 8 points.
 */
#include <PellandrineCore/dock/DockLayout.h>

#include <gtest/gtest.h>

using pellandrine::DockEdge;
using pellandrine::DockLayout;

namespace {

const QUuid kFirst("a0000000-0000-4000-8000-000000000001");
const QUuid kSecond("a0000000-0000-4000-8000-000000000002");
const QUuid kThird("a0000000-0000-4000-8000-000000000003");

// Three entries along the bottom edge, 60, 80 and 60 wide: x 0-60, 68-148 and 156-216.
DockLayout threeEntries()
{
    DockLayout layout;
    layout.items = { kFirst, kSecond, kThird };
    layout.frames = { { kFirst, QRectF(0, 0, 60, 40) }, { kSecond, QRectF(68, 0, 80, 40) },
        { kThird, QRectF(156, 0, 60, 40) } };
    return layout;
}

// The target starts equal to the start index, so an untouched drag moves nothing. The id must be
// in the layout, as indexOf gives -1 otherwise.
DockLayout::DragState startDrag(const DockLayout& layout, const QUuid& id)
{
    const int index = int(layout.items.indexOf(id));
    return { id, index, {}, index, false };
}

TEST(DockLayoutTest, DraggingTheFirstEntryOneSlotAndReleasing)
{
    DockLayout layout = threeEntries();
    // C + A = 30 + 100 = 130: only the second entry's centre (108) lies before it.
    const DockLayout::DragState d = layout.dragged(startDrag(layout, kFirst), QPointF(100, 0), DockEdge::bottom);
    EXPECT_EQ(d.targetIndex, 1);
    EXPECT_FALSE(d.isRemoving);
    // dragged() only returns the new state. shift() and extraLength() read the stored one, so it
    // must be assigned first.
    layout.drag = d;
    EXPECT_EQ(layout.shift(kFirst, 0), 0);
    // Passed entries move by the dragged entry's slot, 60 + 8, not by their own width.
    EXPECT_EQ(layout.shift(kSecond, 1), -68);
    EXPECT_EQ(layout.shift(kThird, 2), 0);
    EXPECT_EQ(layout.extraLength(), 0);

    // Released: it passed one slot of 80 + 8, so it glides the last 12 points into place after
    // the second entry.
    EXPECT_EQ(layout.settleOffset(d), QPointF(12, 0));
    EXPECT_EQ(layout.moveTarget(d), kSecond);
}

TEST(DockLayoutTest, DraggingFurtherAndBackwardShiftsEveryPassedEntry)
{
    DockLayout layout = threeEntries();
    // Both other centres (108 and 186) are below 200.
    layout.drag = layout.dragged(startDrag(layout, kFirst), QPointF(170, 0), DockEdge::bottom);
    EXPECT_EQ(layout.drag->targetIndex, 2);
    EXPECT_EQ(layout.shift(kSecond, 1), -68);
    EXPECT_EQ(layout.shift(kThird, 2), -68);
    // 170 less the two passed slots, 80 + 8 and 60 + 8, leaves 14 points to glide.
    EXPECT_EQ(layout.settleOffset(*layout.drag), QPointF(170 - 88 - 68, 0));
    EXPECT_EQ(layout.moveTarget(*layout.drag), kThird);

    // The last entry dragged to the front: the entries it passes step forward by its slot.
    layout.drag = layout.dragged(startDrag(layout, kThird), QPointF(-160, 0), DockEdge::bottom);
    // The centre moves to 186 - 160 = 26, before the first entry's centre at 30, so both entries
    // are passed.
    EXPECT_EQ(layout.drag->targetIndex, 0);
    EXPECT_EQ(layout.shift(kFirst, 0), 68);
    EXPECT_EQ(layout.shift(kSecond, 1), 68);
    EXPECT_EQ(layout.settleOffset(*layout.drag), QPointF(-160 + 68 + 88, 0));
    EXPECT_EQ(layout.moveTarget(*layout.drag), kFirst);
}

// Only movement away from the edge counts: up from the bottom, right from the left edge, left from
// the right edge. Exactly 64 is still a plain drag.
TEST(DockLayoutTest, RemovalBeginsMoreThan64PointsAwayFromTheEdge)
{
    struct Case {
        DockEdge edge;
        QPointF translation;
        bool removes;
    };
    const Case cases[] = {
        { DockEdge::bottom, { 0, -64 }, false },
        { DockEdge::bottom, { 0, -65 }, true },
        { DockEdge::bottom, { 0, 200 }, false },
        { DockEdge::left, { 65, 0 }, true },
        { DockEdge::left, { -65, 0 }, false },
        { DockEdge::right, { -65, 0 }, true },
        { DockEdge::right, { 64, 0 }, false },
    };
    for (const Case& c : cases) {
        DockLayout layout = threeEntries();
        layout.isHorizontal = c.edge == DockEdge::bottom;
        const DockLayout::DragState d = layout.dragged(startDrag(layout, kSecond), c.translation, c.edge);
        EXPECT_EQ(d.isRemoving, c.removes) << int(c.edge) << " " << c.translation.x() << "," << c.translation.y();
        if (d.isRemoving) {
            // An entry being removed keeps its own place as target, so it causes no reordering.
            EXPECT_EQ(d.targetIndex, d.startIndex);
        }
    }
}

// The slot is 80 + 8 = 88 long, and each side closes half of it, 44.
TEST(DockLayoutTest, RemovingTheMiddleEntryClosesItsSlotFromBothEnds)
{
    DockLayout layout = threeEntries();
    layout.drag = layout.dragged(startDrag(layout, kSecond), QPointF(0, -80), DockEdge::bottom);
    ASSERT_TRUE(layout.drag->isRemoving);
    EXPECT_EQ(layout.shift(kFirst, 0), 44);
    EXPECT_EQ(layout.shift(kSecond, 1), 0);
    EXPECT_EQ(layout.shift(kThird, 2), -44);
    EXPECT_EQ(layout.extraLength(), -88);

    // Back within reach: a plain drag again, with nothing shifted.
    layout.drag = layout.dragged(*layout.drag, QPointF(0, -30), DockEdge::bottom);
    // The earlier removing state is passed back in, so the flag must be worked out afresh on each
    // move.
    EXPECT_FALSE(layout.drag->isRemoving);
    EXPECT_EQ(layout.shift(kFirst, 0), 0);
    EXPECT_EQ(layout.extraLength(), 0);
}

// The drop index is the number of entry centres before the pointer: at 150 these are 30 and 108,
// giving 2. The gap of 58 is split evenly, 29 to each side.
TEST(DockLayoutTest, AHoveringWidgetOpensAGapAndLandsBeforeTheEntryAfterIt)
{
    DockLayout layout = threeEntries();
    // Between the second (centre 108) and third (centre 186) entries.
    layout.dropIndex = layout.dropIndexAt(150);
    EXPECT_EQ(layout.dropIndex, 2);
    EXPECT_EQ(layout.shift(kFirst, 0), -29);
    EXPECT_EQ(layout.shift(kSecond, 1), -29);
    EXPECT_EQ(layout.shift(kThird, 2), 29);
    EXPECT_EQ(layout.extraLength(), 58);
    EXPECT_EQ(layout.insertBefore(), kThird);

    // Past the last centre the index equals the number of entries, so there is none to insert
    // before and the result is empty.
    layout.dropIndex = layout.dropIndexAt(400);
    EXPECT_EQ(layout.dropIndex, 3);
    EXPECT_EQ(layout.insertBefore(), std::nullopt);
    layout.dropIndex = layout.dropIndexAt(-5);
    EXPECT_EQ(layout.insertBefore(), kFirst);
}

// Without frames there are no centres to pass and no slot lengths, so even a pull of 80 points
// away from the edge leaves the length unchanged.
TEST(DockLayoutTest, WithoutFramesNothingMovesAndDropsGoFirst)
{
    DockLayout layout = threeEntries();
    layout.frames.clear();
    layout.drag = layout.dragged(startDrag(layout, kFirst), QPointF(100, -80), DockEdge::bottom);
    EXPECT_EQ(layout.drag->targetIndex, 0);
    EXPECT_EQ(layout.shift(kSecond, 1), 0);
    EXPECT_EQ(layout.extraLength(), 0);
    layout.drag.reset();
    EXPECT_EQ(layout.dropIndexAt(500), 0);
}

// The stored state still holds indices from before the list shrank, so they have to be checked
// against the current entries.
TEST(DockLayoutTest, ADraggedEntryThatLeftTheListMovesNothing)
{
    DockLayout layout = threeEntries();
    layout.drag = layout.dragged(startDrag(layout, kFirst), QPointF(170, 0), DockEdge::bottom);
    layout.items.removeFirst();
    EXPECT_EQ(layout.shift(kSecond, 0), 0);
    EXPECT_EQ(layout.shift(kThird, 1), 0);
    // Target position 2 is past the two entries left: the release moves nothing.
    EXPECT_EQ(layout.moveTarget(*layout.drag), std::nullopt);
}

// The dragged centre reaches 25 + 60 = 85, just past the second one at 83. The slot 50 + 8 is
// taken off y only, leaving 2, while the sideways 30 stays whole.
TEST(DockLayoutTest, AColumnUsesHeightsAndVerticalMovement)
{
    DockLayout layout;
    layout.isHorizontal = false;
    layout.items = { kFirst, kSecond };
    layout.frames = { { kFirst, QRectF(0, 0, 40, 50) }, { kSecond, QRectF(0, 58, 40, 50) } };
    layout.drag = layout.dragged(startDrag(layout, kFirst), QPointF(30, 60), DockEdge::left);
    EXPECT_EQ(layout.drag->targetIndex, 1);
    EXPECT_EQ(layout.shift(kSecond, 1), -58);
    EXPECT_EQ(layout.settleOffset(*layout.drag), QPointF(30, 2));
}

} // namespace
