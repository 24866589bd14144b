import QtQuick
import Quorvelle.Dock.Kit

// One listening port: ":port" over the process's name; a click opens http://localhost:port.
Item {
    id: root

    // ToolTileFigures.port: label, process, url, tooltip.
    required property var figures
    // Called with the port number; null does nothing.
    property var open: null
    readonly property bool hovered: hover.hovered

    implicitWidth: 59
    implicitHeight: 28

    PressStyle {
        anchors.fill: parent
        pressed: area.pressed
        pressScale: 0.9
        cornerRadius: 8

        Rectangle {
            width: 59
            height: 28
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.1)

            Column {
                x: 6
                width: parent.width - 12
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    textFormat: Text.PlainText
                    objectName: "port"
                    width: parent.width
                    text: root.figures.label
                    color: "white"
                    font.pixelSize: 11
                    font.bold: true
                    font.family: "monospace"
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }

                Text {
                    objectName: "process"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.figures.process
                    color: SystemColors.secondaryText
                    font.pixelSize: 8
                    font.weight: Font.Medium
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
    }

    ButtonBase {
        id: area

        anchors.fill: parent
        accessibleName: root.figures.tooltip
        hoverEnabled: false
        onClicked: {
            if (root.open && root.figures.url !== "")
                root.open(root.figures.port);
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered
        text: root.figures.tooltip
    }
}
