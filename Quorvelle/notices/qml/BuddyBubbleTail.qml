import QtQuick
import QtQuick.Shapes

// The speech bubble's tail, pointing down from the card's bottom edge: from the top corners two
// curves bend in towards the centre line and meet at the tip.
Shape {
    id: root

    property color color: "black"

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
            controlX: root.width / 2 - 2
            controlY: 1
        }
        PathQuad {
            x: root.width
            y: 0
            controlX: root.width / 2 + 2
            controlY: 1
        }
        PathLine {
            x: 0
            y: 0
        }
    }
}
