import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit

// An on/off switch in the panels' dark look: a pill that turns accent blue when on, its knob
// sliding across. The text, when given, stands to its left.
//     PanelSwitch { checked: settings.barAlwaysVisible; onToggled: settings.barAlwaysVisible = checked }
Switch {
    id: root

    implicitHeight: 22
    padding: 0
    spacing: 8
    font.pixelSize: PanelStyle.fontSize

    indicator: Rectangle {
        implicitWidth: 34
        implicitHeight: 20
        x: root.width - width
        anchors.verticalCenter: parent.verticalCenter
        radius: height / 2
        color: root.checked ? PanelStyle.highlight : Qt.rgba(1, 1, 1, 0.18)
        opacity: root.enabled ? 1 : 0.4

        // Around the pill, not on it: a ring on its edge vanished into the blue of a switch that
        // is on.
        FocusRing {
            cornerRadius: height / 2
            shown: root.visualFocus
        }

        Rectangle {
            width: 16
            height: 16
            radius: 8
            y: 2
            x: root.checked ? parent.width - width - 2 : 2
            color: "white"

            Behavior on x {
                NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
            }
        }
    }

    contentItem: Text {
        rightPadding: root.indicator.width + root.spacing
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.enabled ? PanelStyle.text : PanelStyle.disabledText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
