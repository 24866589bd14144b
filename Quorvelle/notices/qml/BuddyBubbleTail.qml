import QtQuick
import QtQuick.Shapes

// The speech bubble's tail, pointing down from the card's bottom edge: from the top corners two
// curves bend in towards the centre line and meet at the tip.
Shape {
    id: root

    property color color: "black"
    // How far each curve's control point lies from the centre line, and below the top.
    readonly property real bend: 2
    readonly property real sag: 1
    // The outline as drawn, along the same curves (a window without a compositor shows only this).
    readonly property var drawnOutline: {
        const steps = 8;
        const points = [];
        const quad = (x0, y0, cx, cy, x1, y1) => {
            for (let i = 0; i < steps; ++i) {
                const t = i / steps, u = 1 - t;
                points.push(Qt.point(u * u * x0 + 2 * u * t * cx + t * t * x1, u * u * y0 + 2 * u * t * cy + t * t * y1));
            }
        };
        quad(0, 0, root.width / 2 - root.bend, root.sag, root.width / 2, root.height);
        quad(root.width / 2, root.height, root.width / 2 + root.bend, root.sag, root.width, 0);
        points.push(Qt.point(root.width, 0));
        return points;
    }

    implicitWidth: 18
    implicitHeight: 8

    ShapePath {
        fillColor: root.color
        strokeWidth: -1
        startX: 0
        startY: 0

        PathQuad {
            x: root.width / 2
            y: root.height
            controlX: root.width / 2 - root.bend
            controlY: root.sag
        }
        PathQuad {
            x: root.width
            y: 0
            controlX: root.width / 2 + root.bend
            controlY: root.sag
        }
        PathLine {
            x: 0
            y: 0
        }
    }
}
