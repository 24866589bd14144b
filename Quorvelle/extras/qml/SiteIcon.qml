import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Extras

// The square icon of one site: its own icon from the cache on a white rounded tile once the cache
// has it, else the host's first letter on a tile of the host's colour. While shown it asks the
// cache for the icon, so the letter gives way when the icon arrives.
//     SiteIcon { host: "example.org"; icons: bookmarks.icons; size: 30 }
Item {
    id: root

    // Without a leading "www." (ExtraTileFigures.siteHost).
    required property string host
    required property FaviconCache icons
    property real size: 30

    readonly property bool showsImage: image.hasImage
    readonly property var palette: [SystemColors.blue, SystemColors.purple, SystemColors.pink, SystemColors.orange,
        SystemColors.teal, SystemColors.indigo, SystemColors.green, SystemColors.red]
    readonly property color tint: palette[ExtraTileFigures.sitePaletteIndex(host)]

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        objectName: "letterTile"
        anchors.fill: parent
        visible: !root.showsImage
        radius: root.size * 0.27
        // The gentle top-to-bottom shading of a filled system colour.
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.lighter(root.tint, 1.12) }
            GradientStop { position: 1; color: root.tint }
        }

        Text {
            objectName: "letter"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: ExtraTileFigures.siteLetter(root.host)
            color: "white"
            // Whole pixels, cut down: the compiled and the interpreted bindings round a fraction apart.
            font.pixelSize: Math.max(1, Math.floor(root.size * 0.45))
            font.bold: true
        }
    }

    Rectangle {
        objectName: "imageTile"
        anchors.fill: parent
        visible: root.showsImage
        radius: root.size * 0.27
        color: Qt.rgba(1, 1, 1, 0.92)
    }

    SiteIconImage {
        id: image

        objectName: "image"
        anchors.centerIn: parent
        width: root.size * 0.6
        height: root.size * 0.6
        visible: hasImage
        icons: root.icons
        host: root.host
    }
}
