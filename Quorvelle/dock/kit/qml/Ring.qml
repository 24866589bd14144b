import QtQuick
import QtQuick.Shapes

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
        // Measured from where the arc is going, so a sample near a sweep's start still lands.
        const goal = sweep.running ? sweep.to : shownFraction;
        if (animates && radius > 0 && Math.abs(clamped - goal) * 2 * Math.PI * radius < 0.5)
            return;
        const travel = Math.abs(clamped - shownFraction) * 2 * Math.PI * radius;
        sweep.stop();
        if (!animates || travel <= sweepSettled) {
            shownFraction = clamped;
            return;
        }
        // The curve settles slowly: over its last part the end creeps by less than a quarter of a
        // pixel, over as many frames as all the visible motion took. The sweep is drawn up to
        // that point, on the same curve scaled to land on the value, so no frame is more than a
        // quarter of a pixel off the full curve and none is spent on a change nobody sees.
        const tail = sweepUntilSettled(travel);
        sweep.from = shownFraction;
        sweep.to = clamped;
        sweep.duration = Math.max(1, Math.round(sweepDuration * tail.time));
        sweepShape = tail.curve;
        sweep.start();
    }

    // The sweep: 0.45 s on a curve that leaves fast and settles softly.
    readonly property int sweepDuration: 450
    readonly property var sweepCurve: [0.2, 0.9, 0.25, 1.0, 1, 1]
    // How far from the value (in pixels along the arc) the end may stop sweeping and land on it.
    readonly property real sweepSettled: 0.25
    // The curve of the sweep under way.
    property var sweepShape: sweepCurve

    // For an end that travels `travel` pixels: the share of the sweep's time until it comes within
    // `sweepSettled` of the value, and the curve up to there, stretched to run from 0 to 1.
    function sweepUntilSettled(travel) {
        const c = sweepCurve;
        const p = [[0, 0], [c[0], c[1]], [c[2], c[3]], [1, 1]];
        const at = (u, i) => {
            const v = 1 - u;
            return v * v * v * p[0][i] + 3 * v * v * u * p[1][i] + 3 * v * u * u * p[2][i] + u * u * u * p[3][i];
        };
        // The curve's height only grows: find where it reaches the settled share by halving.
        const reach = 1 - sweepSettled / travel;
        let low = 0, high = 1;
        for (let i = 0; i < 40; ++i) {
            const mid = (low + high) / 2;
            if (at(mid, 1) < reach)
                low = mid;
            else
                high = mid;
        }
        const u = high;
        // The curve's first part up to u is itself a cubic curve (de Casteljau).
        const lerp = (a, b) => [a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u];
        const q1 = lerp(p[0], p[1]);
        const q2 = lerp(q1, lerp(p[1], p[2]));
        const end = [at(u, 0), at(u, 1)];
        return {
            time: end[0],
            curve: [q1[0] / end[0], q1[1] / end[1], q2[0] / end[0], q2[1] / end[1], 1, 1]
        };
    }

    NumberAnimation {
        id: sweep

        target: root
        property: "shownFraction"
        easing.type: Easing.BezierSpline
        easing.bezierCurve: root.sweepShape
    }

    onClampedChanged: follow()
    Component.onCompleted: {
        shownFraction = clamped;
        hasValue = true;
    }

    Behavior on shownColor {
        enabled: root.animates
        ColorAnimation { duration: root.sweepDuration; easing.type: Easing.BezierSpline; easing.bezierCurve: root.sweepCurve }
    }
    Behavior on shownWidth {
        enabled: root.animates
        NumberAnimation { duration: root.sweepDuration; easing.type: Easing.BezierSpline; easing.bezierCurve: root.sweepCurve }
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
