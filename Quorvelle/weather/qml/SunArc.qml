import QtQuick
import Quorvelle.Dock.Kit

// The sun's path over the day as an arc filling the item, with the sun's dot `fraction` of the way
// (0 at the bottom-left, 0.5 at the top centre, 1 at the bottom-right).
Item {
    id: root

    property real fraction: 0

    // The arc at t in 0…1, in the item's coordinates.
    function pointAt(t: real): point {
        return Qt.point(t * width, height * (1 - Math.sin(Math.PI * t)));
    }

    Canvas {
        id: arc

        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const context = getContext("2d");
            context.reset();
            const gradient = context.createLinearGradient(0, 0, width, 0);
            gradient.addColorStop(0, Qt.rgba(1, 0.62, 0.04, 0.4));
            gradient.addColorStop(0.5, SystemColors.yellow);
            gradient.addColorStop(1, Qt.rgba(1, 0.62, 0.04, 0.4));
            context.strokeStyle = gradient;
            context.lineWidth = 2;
            context.lineCap = "round";
            context.beginPath();
            for (let i = 0; i <= 40; ++i) {
                const p = root.pointAt(i / 40);
                if (i === 0)
                    context.moveTo(p.x, p.y);
                else
                    context.lineTo(p.x, p.y);
            }
            context.stroke();
        }
    }

    // The glow around the dot.
    Rectangle {
        readonly property point centre: root.pointAt(Math.max(0, Math.min(1, root.fraction)))

        x: centre.x - width / 2
        y: centre.y - height / 2
        width: 17
        height: 17
        radius: 8.5
        color: Qt.rgba(1, 0.84, 0.04, 0.3)
    }

    Rectangle {
        objectName: "sunDot"

        readonly property point centre: root.pointAt(Math.max(0, Math.min(1, root.fraction)))

        x: centre.x - width / 2
        y: centre.y - height / 2
        width: 9
        height: 9
        radius: 4.5
        color: SystemColors.yellow
    }
}
