import QtQuick
import Quorvelle.Dock.Kit

// What every button of ours shares: one press that means the same from the pointer, from the
// keyboard (Space or Return while it has the focus) and from a screen reader's press action, and
// that does nothing while the button is disabled. A dimmed button is still on the accessibility
// bus, and the bus's press action goes past `enabled`: without the check here a dimmed Remove
// removes. The look goes inside; `pressed` and `hovered` drive it. Every button is in its window's
// Tab order; one of a group the arrows move through (a list's rows, the clips) says
// `activeFocusOnTab: false` and is given the keyboard by its group.
//     ButtonBase { accessibleName: "Close"; onClicked: dismiss(); Rectangle { ... } }
Item {
    id: root

    // What a screen reader calls the button.
    property string accessibleName
    // Whether the pointer's hover is followed (tooltips, a hover plate).
    property alias hoverEnabled: area.hoverEnabled
    // Where the pointer counts; the whole box when unset (a capsule leaves its corners out).
    property alias containmentMask: area.containmentMask
    property alias cursorShape: area.cursorShape
    readonly property alias pressed: area.pressed
    readonly property alias hovered: area.containsMouse
    // The pointer's area, for a tooltip that steps aside once a press opened something over the
    // button (PanelToolTip's `area`).
    readonly property alias mouseArea: area
    // A button with a context menu hears the right click, the Menu key and Shift+F10 as asking for
    // it (`menuRequested`, at the place to open it).
    property bool hasMenu: false
    // While the button has the keyboard a ring in the focus blue shows it; a button whose look
    // rings itself says false. The pointer never gives a button the focus, so only the keyboard
    // (Tab, or a window handing it the focus) brings the ring.
    property bool ringsFocus: true
    property real focusRingRadius: Math.min(8, height / 2)

    signal clicked()
    signal menuRequested(real x, real y)

    // The one way in for every kind of press.
    function activate() {
        if (root.enabled && root.visible)
            root.clicked();
    }

    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: root.accessibleName
    Accessible.onPressAction: root.activate()
    // Asked of a button that reads as a radio button or a check box.
    Accessible.onToggleAction: root.activate()

    Keys.onPressed: function(event) {
        if (root.hasMenu && (event.key === Qt.Key_Menu
                             || (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier))) {
            event.accepted = true;
            root.menuRequested(root.width / 2, root.height / 2);
            return;
        }
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return;
        event.accepted = true;
        if (!event.isAutoRepeat)
            root.activate();
    }

    FocusRing {
        cornerRadius: root.focusRingRadius
        shown: root.ringsFocus && root.activeFocus
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: root.hasMenu ? Qt.LeftButton | Qt.RightButton : Qt.LeftButton
        onClicked: function(mouse) {
            if (mouse.button === Qt.RightButton)
                root.menuRequested(mouse.x, mouse.y);
            else
                root.activate();
        }
    }
}
