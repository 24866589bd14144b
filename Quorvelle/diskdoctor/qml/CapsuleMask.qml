import QtQuick

// Where a capsule button takes the pointer: inside the capsule, not in the corners of its box.
//     ButtonBase { containmentMask: CapsuleMask { target: root } }
QtObject {
    id: mask

    required property Item target

    function contains(point: point): bool {
        const r = mask.target.height / 2;
        const x = Math.min(Math.max(point.x, r), mask.target.width - r);
        const dx = point.x - x;
        const dy = point.y - r;
        return point.y >= 0 && point.y <= mask.target.height && dx * dx + dy * dy <= r * r;
    }
}
