pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit

// A choice among a few texts shown side by side, the chosen one lifted.
//     SegmentedPicker { segments: ["All", "Off"]; currentIndex: state.index; onActivated: i => state.index = i }
Rectangle {
    id: root

    property list<string> segments: []
    property int currentIndex: -1
    // Each segment's width; 0 fits every segment to its own text.
    property real segmentWidth: 0

    signal activated(int index)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: 24
    radius: 7
    color: Qt.rgba(1, 1, 1, 0.08)
    opacity: enabled ? 1 : 0.4

    Row {
        id: row

        x: 2
        y: 2

        Repeater {
            model: root.segments

            ButtonBase {
                id: segment

                required property string modelData
                required property int index
                readonly property bool selected: root.currentIndex === index

                objectName: root.objectName + "-" + index
                width: root.segmentWidth > 0 ? root.segmentWidth : label.implicitWidth + 20
                height: root.height - 4
                hoverEnabled: false
                accessibleName: segment.modelData
                Accessible.role: Accessible.RadioButton
                Accessible.checkable: true
                Accessible.checked: segment.selected
                onClicked: root.activated(segment.index)

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: segment.selected ? Qt.rgba(1, 1, 1, 0.24) : "transparent"
                }

                Text {
                    id: label

                    // The button itself carries the text for a screen reader.
                    Accessible.ignored: true
                    anchors.centerIn: parent
                    text: segment.modelData
                    textFormat: Text.PlainText
                    color: PanelStyle.text
                    font.pixelSize: PanelStyle.smallFontSize
                    font.weight: segment.selected ? Font.DemiBold : Font.Normal
                }
            }
        }
    }
}
