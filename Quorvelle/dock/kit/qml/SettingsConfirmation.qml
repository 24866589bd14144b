import QtQuick
import Quorvelle.Dock.Kit

// A question over the whole window with its one action and Cancel; the window behind takes no
// clicks and no keys while it shows. It takes the keyboard on its action, ringed: Return answers
// with the button that has the keyboard, Tab goes between the two buttons and stays with them,
// Escape cancels.
FocusScope {
    id: root

    property string title
    property string message
    property string actionText
    // What had the keyboard before the question came; it has it back when the question goes, so
    // typing, and the next Escape, go where they went before (a hidden item keeps the keyboard
    // otherwise, and would swallow them).
    property Item keyboardBefore: null

    signal confirmed()
    signal cancelled()

    anchors.fill: parent
    z: 10
    onVisibleChanged: {
        if (visible) {
            keyboardBefore = Window.activeFocusItem;
            confirmButton.forceActiveFocus(Qt.TabFocusReason);
            return;
        }
        const before = keyboardBefore;
        keyboardBefore = null;
        if (!activeFocus)
            return;
        focus = false;
        if (before && before.visible)
            before.forceActiveFocus();
    }
    Keys.onEscapePressed: root.cancelled()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        objectName: "card"
        anchors.centerIn: parent
        width: 280
        height: content.implicitHeight + 36
        radius: 12
        color: PanelStyle.menuBackground
        border.color: PanelStyle.menuBorder

        Column {
            id: content

            x: 18
            y: 18
            width: parent.width - 36
            spacing: 10

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                font.weight: Font.Bold
                color: PanelStyle.text
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Item {
                width: 1
                height: 4
            }
            SettingsTextButton {
                id: confirmButton

                objectName: "confirm"
                // Tab would go on to the controls behind the question.
                KeyNavigation.tab: cancelButton
                KeyNavigation.backtab: cancelButton
                width: parent.width
                text: root.actionText
                destructive: true
                onClicked: root.confirmed()
            }
            SettingsTextButton {
                id: cancelButton

                objectName: "cancel"
                KeyNavigation.tab: confirmButton
                KeyNavigation.backtab: confirmButton
                width: parent.width
                text: "Cancel"
                onClicked: root.cancelled()
            }
        }
    }
}
