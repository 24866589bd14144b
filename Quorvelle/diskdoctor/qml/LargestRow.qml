import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// One of the largest items of the folder shown: its symbol, name and size, and a bar of its share
// of the folder. Hovering it emphasises its arc in the chart; a click opens a folder or picks it.
Item {
    id: root

    required property DiskDoctor doctor
    required property DiskExplorer explorer
    required property var row
    required property int index

    readonly property bool hovered: root.doctor.hoveredID === root.row.id
    readonly property bool picked: root.explorer.pickedID === root.row.id
    readonly property color tint: SystemColors.named(root.row.tint)
    property real hoverLevel: root.hovered ? 1 : 0

    implicitHeight: content.implicitHeight + 12

    Behavior on hoverLevel {
        SpringAnimation {
            spring: Motion.quick.spring
            damping: Motion.quick.damping
            epsilon: Motion.quick.epsilon
        }
    }

    Rectangle {
        objectName: "rowBackground"
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(1, 1, 1, root.picked ? 0.1 : 0.06 * Math.max(0, Math.min(1, root.hoverLevel)))
    }

    ColumnLayout {
        id: content

        x: 8
        y: 6
        width: root.width - 16
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Symbol {
                Layout.preferredWidth: 16
                name: root.row.kind === "file" ? "doc" : root.row.kind === "smallItems" ? "square.stack" : "folder.fill"
                size: 11
                color: root.tint
            }

            Text {
                objectName: "rowName"
                Layout.fillWidth: true
                text: root.row.name
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: "white"
                // Right-to-left names keep the column's leading edge.
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }

            Text {
                textFormat: Text.PlainText
                Layout.leftMargin: 4
                text: TileFigures.byteCount(root.row.size)
                font.pixelSize: 11
                color: SystemColors.secondaryText
            }
        }

        Item {
            objectName: "shareTrack"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.preferredHeight: 3

            Rectangle {
                anchors.fill: parent
                radius: 1.5
                color: Qt.rgba(1, 1, 1, 0.06)
            }

            Rectangle {
                objectName: "shareBar"
                width: Math.max(root.row.share * parent.width, 3)
                height: parent.height
                radius: 1.5
                color: root.tint
                opacity: 0.8
            }
        }
    }

    ButtonBase {
        anchors.fill: parent
        accessibleName: root.row.name
        onHoveredChanged: {
            if (hovered)
                root.explorer.hover(root.row.id);
            else if (root.doctor.hoveredID === root.row.id)
                root.explorer.hover(null);
        }
        onClicked: root.explorer.openRow(root.index)
    }
}
