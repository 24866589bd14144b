#pragma once

#include <PellandrineCore/profiles/DockEdge.h>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// Where the bar's entries are drawn while one is dragged along it or off it, or while a widget
// from the gallery hovers over it, and where a release puts things. Positions count the entries
// the bar draws, never the profile's whole list: an entry that draws nothing (a kind this version
// does not know) has no place on screen, so it must not take a position either. Results name
// entries by identifier, which the profile understands whatever else it holds.
struct DockLayout {
    // Between two neighbouring entries.
    static constexpr double spacing = 8;
    // A press becomes a drag once the pointer has moved this far.
    static constexpr double minimumDragDistance = 5;
    // An entry dragged further than this away from the screen edge is removed on release.
    static constexpr double removeDistance = 64;
    // Half the gap opened for a widget hovering over the bar.
    static constexpr double dropHalfGap = 29;

    // The entry being dragged.
    struct DragState {
        QUuid id;
        int startIndex = 0;
        // The pointer's movement since the drag began, in the entries' coordinates.
        QPointF translation;
        int targetIndex = 0;
        bool isRemoving = false;

        bool operator==(const DragState&) const = default;
    };

    // The drawn entries, in order.
    QList<QUuid> items;
    // Each drawn entry's place in the row (or column) as laid out, without shifts or offsets.
    QHash<QUuid, QRectF> frames;
    bool isHorizontal = true;
    std::optional<DragState> drag;
    // Where a hovering widget would be inserted, from 0 to the number of items.
    std::optional<int> dropIndex;

    // How far the entry at `index` is moved along the bar to make or close a gap.
    [[nodiscard]] double shift(const QUuid& id, int index) const;
    // How much longer (or, negative, shorter) the background is drawn.
    [[nodiscard]] double extraLength() const;

    // How far a drag with `translation` has taken the entry away from the screen `edge`.
    [[nodiscard]] static double distanceFromEdge(DockEdge edge, QPointF translation);
    // The drag state after the pointer moved to `translation` from where `drag` began, at `edge`.
    [[nodiscard]] DragState dragged(const DragState& drag, QPointF translation, DockEdge edge) const;
    // The position a widget dropped at `position` (along the bar, entries' coordinates) takes.
    [[nodiscard]] int dropIndexAt(double position) const;

    // Where a reorder lands: the entry now at the target position, before which (moving backward)
    // or after which (moving forward) the dragged one goes. Nothing when it stays where it was or
    // the target is no longer a position among the items.
    [[nodiscard]] std::optional<QUuid> moveTarget(const DragState& drag) const;
    // From where the released entry glides into its new slot: the pointer's offset less the slots
    // it passed.
    [[nodiscard]] QPointF settleOffset(const DragState& drag) const;
    // The entry a dropped widget goes before; nothing appends it.
    [[nodiscard]] std::optional<QUuid> insertBefore() const;

private:
    [[nodiscard]] double length(const QUuid& id) const;
    [[nodiscard]] double slot(const QUuid& id) const { return length(id) + spacing; }
    [[nodiscard]] double centre(const QRectF& frame) const;
};

} // namespace pellandrine
