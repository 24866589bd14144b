pragma ComponentBehavior: Bound
import QtQuick

// The bar's rounded translucent background. `extra` lengthens it (or shortens it, when negative)
// equally at both ends along the bar without moving the entries; in edit mode a brighter border
// shows.
Item {
    id: root

    property real extra: 0
    property bool isHorizontal: true
    property bool isEditing: false

    readonly property real cornerRadius: 26

    // The blurred edge's opacity at `d` points outside the shape (negative inside): 30 % times the
    // part of a Gaussian of sigma 7 that lies beyond d.
    function shadowOpacity(d: real): real {
        // erfc by Abramowitz and Stegun 7.1.26, within 1.5e-7.
        const z = d / (7 * Math.SQRT2);
        const t = 1 / (1 + 0.3275911 * Math.abs(z));
        const tail = t * (0.254829592 + t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429))))
            * Math.exp(-z * z);
        return 0.3 * 0.5 * (z >= 0 ? tail : 2 - tail);
    }
    // From the outermost layer in: each layer's opacity makes the layers above it reach the
    // fall-off at its edge.
    readonly property var shadowLayers: {
        const layers = [];
        for (let spread = 21; spread >= -14; --spread) {
            const outside = spread === 21 ? 0 : shadowOpacity(spread + 1);
            layers.push({ spread: spread, alpha: 1 - (1 - shadowOpacity(spread)) / (1 - outside) });
        }
        return layers;
    }

    Item {
        id: shape

        width: root.width + (root.isHorizontal ? root.extra : 0)
        height: root.height + (root.isHorizontal ? 0 : root.extra)
        anchors.centerIn: parent

        // The shadow: the shape blurred by 14 points (a Gaussian of sigma 7), black at 30 %, moved
        // 5 points down. Drawn as thin rounded layers one point apart whose opacities add up to the
        // blurred edge's fall-off, so it fades smoothly and needs no image (nor GPU effect).
        // Through OpenGL the layers are drawn once into a texture, again only when the bar's size
        // changes: drawn anew in every frame they cover the bar 36 times over, which a software
        // rasteriser pays for in each frame of a ring's sweep. The software renderer redraws only
        // what changed and needs no such cache.
        Item {
            id: shadow

            objectName: "shadow"
            // Wide enough for the outermost layer, 21 points around the shape and 5 down.
            readonly property int reach: 21

            x: -reach
            y: 5 - reach
            width: shape.width + 2 * reach
            height: shape.height + 2 * reach
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.smooth: true

            Repeater {
                model: root.shadowLayers

                Rectangle {
                    required property var modelData

                    x: shadow.reach - modelData.spread
                    y: shadow.reach - modelData.spread
                    width: Math.max(0, shape.width + 2 * modelData.spread)
                    height: Math.max(0, shape.height + 2 * modelData.spread)
                    radius: Math.max(0, root.cornerRadius + modelData.spread)
                    color: Qt.rgba(0, 0, 0, modelData.alpha)
                }
            }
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
