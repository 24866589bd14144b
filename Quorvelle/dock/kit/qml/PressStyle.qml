import QtQuick
import Quorvelle.Dock.Kit

// How the application's buttons look while held: put the button's label inside and bind `pressed`
// to the button's pressed state. The label shrinks to `pressScale` (0.9 or 0.95) and darkens by 0.06,
// and springs back on release; pressing or not never changes when the button's action runs. (The
// trackpad tap that goes with it elsewhere has no counterpart on Linux.)
Item {
    id: root

    property bool pressed: false
    property real pressScale: 0.95
    // Corners of the darkening veil, to match the label's own background.
    property real cornerRadius: 0
    default property alias label: content.data

    // 0 released, 1 pressed; overshoots a little on its way, as the spring is bouncy.
    property real press: pressed ? 1 : 0

    implicitWidth: content.childrenRect.width
    implicitHeight: content.childrenRect.height

    Behavior on press {
        SpringAnimation {
            spring: Motion.press.spring
            damping: Motion.press.damping
            epsilon: Motion.press.epsilon
        }
    }

    Item {
        id: content

        width: root.width
        height: root.height
        scale: 1 - (1 - root.pressScale) * root.press
    }

    // Brightness -0.06: a black veil at 6 % over the label, scaled with it.
    Rectangle {
        anchors.fill: content
        scale: content.scale
        radius: root.cornerRadius
        color: "black"
        opacity: Math.max(0, 0.06 * root.press)
        visible: opacity > 0
    }
}
