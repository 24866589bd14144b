pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The right column of the details screen: the largest items of the folder shown, at most 60, each
// with its share of the folder, tinted like its arc on the chart's inner ring.
Item {
    id: root

    required property DiskDoctor doctor
    required property DiskExplorer explorer

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        Text {
            objectName: "largestTitle"
            Layout.fillWidth: true
            visible: root.explorer.hasPath
            text: qsTr("Largest in ") + root.explorer.largestTitle
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: SystemColors.secondaryText
            elide: Text.ElideMiddle
        }

        Flickable {
            objectName: "largestList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.explorer.hasPath
            contentHeight: rows.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: rows

                width: parent.width
                spacing: 2

                Repeater {
                    model: root.explorer.rows

                    LargestRow {
                        required property var modelData

                        width: rows.width
                        doctor: root.doctor
                        explorer: root.explorer
                        row: modelData
                    }
                }
            }
        }

        // Questions about the picked item, below the list while an item is picked.
        AskCard {
            objectName: "askCard"
            Layout.fillWidth: true
            visible: root.doctor.picked !== undefined && root.doctor.picked !== null
            doctor: root.doctor
        }
    }
}
