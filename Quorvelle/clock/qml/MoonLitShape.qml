import QtQuick
import QtQuick.Shapes
import Quorvelle.Clock

// The lit part of the moon's disc for a phase fraction: down the limb and back up the terminator,
// on the right while waxing and on the left while waning. It does not animate between fractions.
Shape {
    id: root

    property real fraction: 0
    property alias fillGradient: path.fillGradient

    readonly property var points: TimeTileFigures.moonOutline(fraction, width, height)

    ShapePath {
        id: path

        strokeWidth: -1
        fillRule: ShapePath.WindingFill
        startX: root.points.length > 0 ? root.points[0].x : 0
        startY: root.points.length > 0 ? root.points[0].y : 0

        PathPolyline {
            path: root.points.concat(root.points.length > 0 ? [root.points[0]] : [])
        }
    }
}
