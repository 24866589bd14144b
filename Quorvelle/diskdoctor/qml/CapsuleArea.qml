import QtQuick

// The press area of a capsule button: a click counts inside the capsule, not in the corners of
// its bounding box.
MouseArea {
    id: area

    containmentMask: QtObject {
        function contains(point: point): bool {
            const r = area.height / 2;
            const x = Math.min(Math.max(point.x, r), area.width - r);
            const dx = point.x - x;
            const dy = point.y - r;
            return point.y >= 0 && point.y <= area.height && dx * dx + dy * dy <= r * r;
        }
    }
}
