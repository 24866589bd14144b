import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The middle column of the details screen: the breadcrumb, the chart of the folder shown and a
// line on how to use it. Holds nothing of its own; the path and the hovered item are the model's.
Item {
    id: root

    required property DiskDoctor doctor
    required property DiskExplorer explorer

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Breadcrumb {
            Layout.fillWidth: true
            explorer: root.explorer
        }

        SunburstView {
            objectName: "sunburstView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 10
            visible: root.explorer.hasPath
            doctor: root.doctor
            explorer: root.explorer
        }

        Item {
            Layout.fillHeight: true
            visible: !root.explorer.hasPath
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Click a ring to open a folder. Click the center to go back.")
            font.pixelSize: 11 // 10.5, to the nearest whole pixel
            color: SystemColors.tertiaryText
        }
    }
}
