import QtQuick
import QtQuick.Shapes
import Quorvelle

// A circular gauge: a faint full circle in the tint (no ends of its own), an arc of the tint with
// round ends over the first `fraction` of it clockwise from 12 o'clock, and any small view centred
// inside. The stroke is centred on a circle as wide as the smaller side, so half the line lies
// outside the frame, unless `inset` keeps it inside. The first value is drawn at once; later
// changes sweep over 0.45 s, unless `sweeps` is off (a countdown that redraws every second).
//     Ring { width: 32; height: 32; fraction: 0.4; color: SystemColors.green; Text { text: "40" } }
// TrimRing is the ring of the focus tiles, inset and not sweeping.
Item {
    id: root

    property real fraction: 0
    property color color: "white"
    property real lineWidth: 5
    // The stroke's outer edge on the frame rather than half a line past it.
    property bool inset: false
    property bool sweeps: true
    // The full circle under the arc; a faint shade of the tint unless given.
    property color trackColor: Qt.rgba(shownColor.r, shownColor.g, shownColor.b, shownColor.a * 0.2)
    default property alias content: holder.data

    // Any number is accepted; what is drawn is 0…1.
    readonly property real clamped: isNaN(fraction) ? 0 : Math.max(0, Math.min(1, fraction))
    readonly property real radius: Math.max(0, Math.min(width, height) / 2 - (inset ? lineWidth / 2 : 0))

    // What is drawn, following the inputs. The arc follows a new fraction only when its end moves
    // by half a point or more: a monitor that samples a steady value every few seconds would
    // otherwise sweep, and render, a ring that looks the same.
    property real shownFraction: 0
    property color shownColor: color
    property real shownWidth: lineWidth

    property bool hasValue: false
    readonly property bool animates: hasValue && sweeps

    function follow() {
        if (animates && radius > 0 && Math.abs(clamped - shownFraction) * 2 * Math.PI * radius < 0.5)
            return;
        shownFraction = clamped;
    }

    onClampedChanged: follow()
    Component.onCompleted: {
        shownFraction = clamped;
        hasValue = true;
    }

    Behavior on shownFraction {
        enabled: root.animates
        NumberAnimation { duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1] }
    }
    Behavior on shownColor {
        enabled: root.animates
        ColorAnimation { duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1] }
    }
    Behavior on shownWidth {
        enabled: root.animates
        NumberAnimation { duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1] }
    }

    // On the GPU each stroke is drawn into a multisampled layer, so its edge is smooth whatever the
    // window's own framebuffer offers (a transparent window often gets no multisampling); the
    // software renderer antialiases it itself. The layer reaches a line width past the frame, as
    // the stroke does.
    component Stroke: Shape {
        antialiasing: true
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        layer.smooth: true
    }

    Stroke {
        id: track

        objectName: "track"
        anchors.fill: parent
        anchors.margins: -root.shownWidth

        ShapePath {
            strokeColor: root.trackColor
            strokeWidth: root.shownWidth
            fillColor: "transparent"
            // A closed circle: round ends would overlap, and show darker, where it starts.
            capStyle: ShapePath.FlatCap

            PathAngleArc {
                centerX: track.width / 2
                centerY: track.height / 2
                radiusX: root.radius
                radiusY: root.radius
                startAngle: -90
                sweepAngle: 360
            }
        }
    }

    // Nothing, not even a round cap's dot, for an empty arc.
    Stroke {
        id: progress

        objectName: "progress"
        anchors.fill: parent
        anchors.margins: -root.shownWidth
        visible: root.shownFraction > 0

        ShapePath {
            strokeColor: root.shownColor
            strokeWidth: root.shownWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: progress.width / 2
                centerY: progress.height / 2
                radiusX: root.radius
                radiusY: root.radius
                startAngle: -90
                sweepAngle: 360 * root.shownFraction
            }
        }
    }

    Item {
        id: holder

        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
}
