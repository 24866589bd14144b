import QtQuick
import Quorvelle

// A player's icon, 32 × 32: its application's icon, or a pink square with a note when it has none.
Item {
    id: root

    // "image://appicon/<id>", or "" for none.
    required property string source

    implicitWidth: 32
    implicitHeight: 32

    Image {
        objectName: "icon"
        anchors.fill: parent
        visible: root.source !== ""
        source: root.source
        sourceSize: Qt.size(64, 64)
        smooth: true
    }

    Rectangle {
        objectName: "fallback"
        anchors.fill: parent
        visible: root.source === ""
        radius: 8
        color: SystemColors.pink

        Symbol {
            anchors.centerIn: parent
            name: "music.note"
            size: 14
            color: "white"
            font.bold: true
        }
    }
}
