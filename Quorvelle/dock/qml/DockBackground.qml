import QtQuick
import Quorvelle

// The bar's rounded translucent background. `extra` lengthens it (or shortens it, when negative)
// equally at both ends along the bar without moving the entries; in edit mode a brighter border
// shows.
Item {
    id: root

    property real extra: 0
    property bool isHorizontal: true
    property bool isEditing: false

    readonly property real cornerRadius: 26

    // Draws the blurred shape once; only its picture is shown.
    Canvas {
        id: shadowTile

        // Room for the blur to fade out around the shape.
        readonly property int margin: 28
        property string picture
        property bool taken: false

        // Not drawn, but still painted: a hidden canvas would never paint.
        opacity: 0
        width: 2 * (margin + root.cornerRadius) + 2
        height: width
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            // The shape itself lies off the picture; only its shadow falls on it.
            const away = 4 * width;
            ctx.shadowColor = Qt.rgba(0, 0, 0, 0.3);
            ctx.shadowBlur = 14;
            ctx.shadowOffsetX = away;
            ctx.shadowOffsetY = 0;
            ctx.fillStyle = "black";
            ctx.beginPath();
            ctx.roundedRect(margin - away, margin, width - 2 * margin, height - 2 * margin,
                            root.cornerRadius, root.cornerRadius);
            ctx.fill();
        }
        // Taken once, after the painting is over: the canvas must not be read while it paints.
        onPainted: {
            if (taken)
                return;
            taken = true;
            Qt.callLater(() => shadowTile.picture = shadowTile.toDataURL("image/png"));
        }
    }

    Item {
        id: shape

        width: root.width + (root.isHorizontal ? root.extra : 0)
        height: root.height + (root.isHorizontal ? 0 : root.extra)
        anchors.centerIn: parent

        // The shadow: black at 30 %, blurred by 14 points, 5 points down. Blurred once into a
        // small picture of one rounded corner's worth, then stretched to the bar's size, so a
        // bar that grows or shrinks costs no blurring.
        BorderImage {
            objectName: "shadow"
            x: -shadowTile.margin
            y: 5 - shadowTile.margin
            width: shape.width + 2 * shadowTile.margin
            height: shape.height + 2 * shadowTile.margin
            // An empty bar is smaller than two corners: the corners then meet in the middle.
            border.left: Math.min(shadowTile.margin + root.cornerRadius, Math.floor(width / 2))
            border.right: border.left
            border.top: Math.min(shadowTile.margin + root.cornerRadius, Math.floor(height / 2))
            border.bottom: border.top
            source: shadowTile.picture
            smooth: true
        }

        // The material: a thin dark veil (nothing behind our windows can be blurred), then black at
        // 25 % over it, and a fine light rim.
        Rectangle {
            anchors.fill: parent
            radius: root.cornerRadius
            color: Qt.rgba(0.17, 0.17, 0.18, 0.62)
        }

        Rectangle {
            anchors.fill: parent
            radius: root.cornerRadius
            color: Qt.rgba(0, 0, 0, 0.25)
            border.color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 1
        }

        Rectangle {
            anchors.fill: parent
            radius: root.cornerRadius
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, root.isEditing ? 0.3 : 0)
            border.width: 1
        }
    }
}
