import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The size chart with its centre label: the emphasised item's (or the folder's) name, size and
// file count in the hole.
Item {
    id: root

    required property DiskDoctor doctor
    required property DiskExplorer explorer
    readonly property alias chart: chart

    Sunburst {
        id: chart

        objectName: "sunburst"
        anchors.fill: parent
        doctor: root.doctor
        hoverSpring: Motion.quick
        pathSpring: Motion.snappy
        colors: [SystemColors.blue, SystemColors.purple, SystemColors.pink, SystemColors.orange,
            SystemColors.yellow, SystemColors.green, SystemColors.teal, SystemColors.indigo, SystemColors.gray]
        onGoUpRequested: root.explorer.goUp()
    }

    Column {
        objectName: "centreLabel"
        anchors.centerIn: parent
        width: chart.holeRadius * 1.6
        spacing: 2
        visible: width > 0

        Text {
            objectName: "labelName"
            width: parent.width
            text: chart.labelName
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Medium
            color: SystemColors.secondaryText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }

        RollingText {
            objectName: "labelSize"
            anchors.horizontalCenter: parent.horizontalCenter
            text: TileFigures.byteCount(chart.labelSize)
            font.pixelSize: 22
            font.bold: true
        }

        Text {
            textFormat: Text.PlainText
            objectName: "labelFiles"
            width: parent.width
            text: Plural.count(chart.labelFileCount, qsTr("file"), qsTr("files"))
            font.pixelSize: 11 // 10.5, to the nearest whole pixel
            color: SystemColors.tertiaryText
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
