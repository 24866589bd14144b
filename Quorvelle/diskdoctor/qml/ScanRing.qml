import QtQuick
import Quorvelle.Dock.Kit

// The running scan: a faint circle with an accent arc over its first 0.28 spinning once every
// 1.4 s, and in the middle the bytes found so far, rolling up as they grow, over "found" (or
// "checking" while the findings are worked out).
//     ScanRing { bytes: doctor.progressBytes; isAnalyzing: doctor.isAnalyzing }
Item {
    id: root

    required property real bytes
    required property bool isAnalyzing
    // Set once the ring is on screen; a ring shown again starts from the top.
    property bool turns: false

    implicitWidth: 170
    implicitHeight: 170

    Component.onCompleted: turns = true

    Ring {
        id: spinner

        objectName: "spinner"
        anchors.fill: parent
        fraction: 0.28
        lineWidth: 8
        sweeps: false
        color: SystemColors.blue
        trackColor: Qt.rgba(1, 1, 1, 0.08)

        NumberAnimation on rotation {
            from: 0
            to: 360
            duration: 1400
            loops: Animation.Infinite
            running: root.turns
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 2

        RollingText {
            objectName: "bytes"
            anchors.horizontalCenter: parent.horizontalCenter
            text: TileFigures.byteCount(root.bytes)
            color: "white"
            font.pixelSize: 24
            font.weight: Font.Bold
        }

        Text {
            textFormat: Text.PlainText
            objectName: "label"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.isAnalyzing ? qsTr("checking") : qsTr("found")
            font.pixelSize: 12
            color: SystemColors.secondaryText
        }
    }
}
