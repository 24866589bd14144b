import QtQuick
import Quorvelle.Dock.Kit

// A player's icon, 32 × 32: its application's icon, or a pink square with a note when it has none.
Item {
    id: root

    // The player's desktop-file id, or "" for none.
    required property string desktopID

    implicitWidth: 32
    implicitHeight: 32

    AppIconItem {
        objectName: "icon"
        anchors.fill: parent
        visible: root.desktopID !== ""
        desktopID: root.desktopID
    }

    Rectangle {
        objectName: "fallback"
        anchors.fill: parent
        visible: root.desktopID === ""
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
