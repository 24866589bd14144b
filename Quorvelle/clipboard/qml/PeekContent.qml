import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit

// The shelf's peek line: how many clips there are, and the icons of the applications the newest
// ones came from.
Item {
    id: root

    required property var clipboard

    implicitWidth: 230
    implicitHeight: 34

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 8

        Symbol {
            name: "doc.on.clipboard.fill"
            size: 13
            color: Qt.rgba(1, 1, 1, 0.55)
        }

        Text {
            textFormat: Text.PlainText
            objectName: "peekCount"
            text: Plural.count(root.clipboard.clipCount, qsTr("clip"), qsTr("clips"))
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }

        Item {
            Layout.fillWidth: true
        }

        Row {
            objectName: "peekIcons"
            // Later icons overlap the ones before them by 5 points.
            spacing: -5

            Repeater {
                model: root.clipboard.peekSources

                AppIconItem {
                    required property string modelData

                    width: 18
                    height: 18
                    desktopID: modelData
                }
            }
        }
    }
}
