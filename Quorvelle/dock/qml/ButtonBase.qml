import QtQuick
import Quorvelle

// What every button of ours shares: one press that means the same from the pointer, from the
// keyboard (Space or Return while it has the focus) and from a screen reader's press action, and
// that does nothing while the button is disabled. A dimmed button is still on the accessibility
// bus, and the bus's press action goes past `enabled`: without the check here a dimmed Remove
// removes. The look goes inside; `pressed` and `hovered` drive it.
//     ButtonBase { accessibleName: "Close"; onClicked: dismiss(); Rectangle { ... } }
Item {
    id: root

    // What a screen reader calls the button.
    property string accessibleName
    // Whether the pointer's hover is followed (tooltips, a hover plate).
    property alias hoverEnabled: area.hoverEnabled
    // Where the pointer counts; the whole box when unset (a capsule leaves its corners out).
    property alias containmentMask: area.containmentMask
    readonly property alias pressed: area.pressed
    readonly property alias hovered: area.containsMouse

    signal clicked()

    // The one way in for every kind of press.
    function activate() {
        if (root.enabled && root.visible)
            root.clicked();
    }

    Accessible.role: Accessible.Button
    Accessible.name: root.accessibleName
    Accessible.onPressAction: root.activate()

    Keys.onPressed: function(event) {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return;
        event.accepted = true;
        if (!event.isAutoRepeat)
            root.activate();
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.activate()
    }
}
