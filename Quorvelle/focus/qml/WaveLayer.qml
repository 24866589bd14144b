import QtQuick
import QtQuick.Shapes
import Quorvelle.Dock

// Water in a rounded tile: a gradient, cyan at the top and teal at the bottom, below a sine-shaped
// surface at `level` (1 full, 0 empty) that scrolls sideways without end. The wave's outline is
// built once per width; its flow is a translation by one wavelength, so it repeats seamlessly. A new
// level eases over a second. Everything stands still while the widgets are not live.
Item {
    id: root

    // 0 empty, 1 full.
    property real level: 0
    property real cornerRadius: 15

    // Points the surface rises and falls about its level.
    readonly property real amplitude: 2.2
    readonly property real wavelength: width / 1.25
    readonly property bool isLive: WidgetEnvironment.widgetsActive

    clip: true
    readonly property color topColor: Qt.rgba(0.39, 0.82, 1, 0.55)
    readonly property color bottomColor: Qt.rgba(0.25, 0.8, 0.88, 0.75)

    // The surface's height from the bottom edge; eased, unlike `level`.
    property real surface: level * height

    // The first level is set as it is; only later ones ease.
    property bool isPlaced: false

    Behavior on surface {
        enabled: root.isLive && root.isPlaced

        NumberAnimation { duration: 1000; easing.type: Easing.InOutQuad }
    }

    // The surface's y, downwards.
    readonly property real surfaceY: height - surface

    // The water below the lowest troughs: the tile's rounded shape, cut flat at the troughs.
    Item {
        objectName: "body"
        y: Math.min(root.height, root.surfaceY + root.amplitude)
        width: root.width
        height: root.height - y
        clip: true

        Rectangle {
            y: -parent.y
            width: root.width
            height: root.height
            radius: root.cornerRadius
            gradient: Gradient {
                GradientStop { position: 0; color: root.topColor }
                GradientStop { position: 1; color: root.bottomColor }
            }
        }
    }

    // The band of crests and troughs, narrowed where it crosses a rounded corner.
    Item {
        id: band

        readonly property real middle: root.surfaceY
        readonly property real inset: {
            const r = root.cornerRadius;
            const fromEdge = Math.min(band.middle, root.height - band.middle);
            if (fromEdge >= r)
                return 0;
            const d = r - Math.max(0, fromEdge);
            return r - Math.sqrt(Math.max(0, r * r - d * d));
        }

        objectName: "band"
        x: inset
        y: root.surfaceY - root.amplitude
        width: Math.max(0, root.width - 2 * inset)
        height: 2 * root.amplitude
        clip: true

        Shape {
            id: wave

            objectName: "wave"
            x: -band.x
            width: root.width + root.wavelength
            height: 2 * root.amplitude

            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0
                    y1: -band.y
                    x2: 0
                    y2: root.height - band.y
                    GradientStop { position: 0; color: root.topColor }
                    GradientStop { position: 1; color: root.bottomColor }
                }

                PathPolyline {
                    id: outline

                    path: []
                }
            }

            NumberAnimation on x {
                id: flow

                objectName: "flow"
                from: -band.x
                to: -band.x - root.wavelength
                duration: 3927 // 5π/4 seconds
                loops: Animation.Infinite
                running: root.isLive && root.wavelength > 0
            }
        }
    }

    // Crests above a base line, every 2 points over the width and one wavelength more, closed
    // along the bottom of the band; built again only when the width changes.
    function buildOutline() {
        const w = root.width + root.wavelength;
        const points = [Qt.point(0, 2 * root.amplitude)];
        if (root.wavelength > 0) {
            for (let x = 0; x <= w; x += 2)
                points.push(Qt.point(x, root.amplitude - root.amplitude * Math.sin(2 * Math.PI * x / root.wavelength)));
        }
        points.push(Qt.point(w, 2 * root.amplitude));
        points.push(Qt.point(0, 2 * root.amplitude));
        outline.path = points;
    }

    onWidthChanged: buildOutline()
    onHeightChanged: isPlaced = false
    Component.onCompleted: buildOutline()
    // Placed once laid out: a resize moves the surface at once, a new level eases.
    // The layer may be gone by the time the call comes.
    onSurfaceChanged: Qt.callLater(() => { if (root) root.isPlaced = root.height > 0 })
}
