import QtQuick
import Quorvelle.Dock.Kit

// One busy process: its application's icon (a gear without one), its load and its name.
Rectangle {
    id: root

    // A ProcessUsage.
    required property var process
    // The desktop-file id of the process's application, "" for none.
    property string icon: ""

    width: 65
    height: 28
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.10)

    Row {
        x: 5
        width: parent.width - 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Item {
            width: 15
            height: 15
            anchors.verticalCenter: parent.verticalCenter

            AppIconItem {
                objectName: "icon"
                anchors.fill: parent
                visible: root.icon !== ""
                desktopID: root.icon
            }

            Symbol {
                objectName: "gear"
                anchors.centerIn: parent
                visible: root.icon === ""
                name: "gearshape.fill"
                size: 10
                color: Qt.rgba(1, 1, 1, 0.5)
            }
        }

        Column {
            width: parent.width - 18
            anchors.verticalCenter: parent.verticalCenter

            Text {
                textFormat: Text.PlainText
                objectName: "load"
                text: DeviceFigures.coresPercent(root.process.cores)
                color: "white"
                font.pixelSize: 11
                font.bold: true
                maximumLineCount: 1
            }

            Text {
                objectName: "name"
                width: parent.width
                // A process names itself: shown as text, never as markup.
                textFormat: Text.PlainText
                text: root.process.name
                color: SystemColors.secondaryText
                font.pixelSize: 8
                font.weight: Font.Medium
                maximumLineCount: 1
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
            }
        }
    }
}
