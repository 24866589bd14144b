pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit

// A notice's row of action buttons: the first is the prominent one (black on a white capsule),
// the others quiet (white on white at 10 %). Shared by the speech bubble and the inbox.
Row {
    id: root

    // Each with its button `title`, in the notice's order.
    required property var actions

    // The action at `index` of the list was chosen.
    signal perform(int index)

    spacing: 6

    Repeater {
        model: root.actions

        ButtonBase {
            id: button

            required property var modelData
            required property int index
            readonly property bool prominent: index === 0

            implicitWidth: label.implicitWidth + 22
            implicitHeight: 24
            objectName: "noticeAction" + index
            accessibleName: button.modelData.title
            hoverEnabled: false
            onClicked: root.perform(button.index)

            PressStyle {
                anchors.fill: parent
                pressed: button.pressed
                pressScale: 0.9
                cornerRadius: height / 2

                Rectangle {
                    width: button.width
                    height: button.height
                    radius: height / 2
                    color: button.prominent ? "white" : Qt.rgba(1, 1, 1, 0.1)

                    Text {
                        id: label

                        anchors.centerIn: parent
                        text: button.modelData.title
                        textFormat: Text.PlainText
                        color: button.prominent ? "black" : "white"
                        font.pixelSize: 12 // 11.5, to the nearest whole pixel
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
