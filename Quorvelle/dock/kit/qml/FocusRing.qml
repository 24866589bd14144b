import QtQuick
import Quorvelle.Dock.Kit

// The one sign of the keyboard's focus on every control of ours: a ring in the focus blue just
// outside the control's box (outside, so it never vanishes into a control drawn in blue), shown
// while `shown` holds, by default while the control it rings has the keyboard.
//     TextField { FocusRing { control: parent } }
Rectangle {
    id: ring

    // What the ring goes around (and whose focus it follows by default).
    property Item control: parent
    // The control's own corner radius; the ring's follows it, 3 points out.
    property real cornerRadius: Math.min(8, height / 2)
    property bool shown: control !== null && control.activeFocus

    objectName: "focusRing"
    z: 1
    x: -3
    y: -3
    width: control !== null ? control.width + 6 : 0
    height: control !== null ? control.height + 6 : 0
    radius: cornerRadius + 3
    color: "transparent"
    border.color: PanelStyle.focusRing
    border.width: 2
    visible: shown
}
