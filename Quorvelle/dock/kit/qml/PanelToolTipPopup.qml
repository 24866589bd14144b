pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Quorvelle.Dock.Kit

// The popup of a PanelToolTip, made by it the first time it is asked for: see there.
ToolTip {
    id: popup

    // The PanelToolTip that made it.
    required property Item host

    property bool pressedSinceEntered: false
    // Made while already asked for: asked again once made, so its delay applies.
    property bool isMade: false

    parent: host.parent
    text: host.text
    // The delay is kept here, not by the tooltip: its own timer opens the popup without looking
    // again, and the window it stood in may be gone by then (a view drawn afresh under a resting
    // pointer) without its items having been told. Whether there is a window is read as the delay
    // ends.
    delay: 0
    readonly property bool isAsked: host.area !== null ? host.area.containsMouse && !pressedSinceEntered && text !== ""
                                                        : host.shown && text !== ""
    property bool waited: false
    visible: isMade && waited && isAsked && host.Window.window !== null
             && parent !== null && parent.Window.window !== null

    onIsAskedChanged: if (!isAsked) waited = false

    Timer {
        interval: popup.host.delay
        running: popup.isMade && popup.isAsked && !popup.waited
        onTriggered: popup.waited = true
    }

    Component.onCompleted: isMade = true

    Connections {
        target: popup.host.area

        function onPressed() {
            popup.pressedSinceEntered = true;
        }
        function onContainsMouseChanged() {
            if (!popup.host.area.containsMouse)
                popup.pressedSinceEntered = false;
        }
    }

    // Longer texts wrap rather than run past the window or the screen.
    property real maximumWidth: 320
    // The width of the window's part on screen, less the margins; set as the tooltip opens.
    property real roomWidth: maximumWidth

    // The window's part on screen, in window coordinates, becomes the area it may take.
    function keepOnScreen() {
        const anchor = popup.parent;
        const host = anchor ? anchor.Window.window : null;
        if (!host || anchor.Screen.width <= 0)
            return;
        const screen = anchor.Screen;
        const left = Math.max(0, screen.virtualX - host.x);
        const top = Math.max(0, screen.virtualY - host.y);
        const right = Math.min(host.width, screen.virtualX + screen.width - host.x);
        const bottom = Math.min(host.height, screen.virtualY + screen.height - host.y);
        leftMargin = left + 4;
        rightMargin = host.width - right + 4;
        topMargin = top + 4;
        bottomMargin = host.height - bottom + 4;
        roomWidth = Math.max(0, right - left - 8);
    }

    // Measured apart from the shown text: a wrapping text's own implicit width follows the
    // width it is given, which would loop back here.
    TextMetrics {
        id: natural
        font: popup.font
        text: popup.text
    }

    width: Math.min(Math.ceil(natural.advanceWidth) + leftPadding + rightPadding + 1, maximumWidth, roomWidth)
    margins: 4
    padding: 6
    leftPadding: 8
    rightPadding: 8
    font.pixelSize: PanelStyle.smallFontSize

    onAboutToShow: keepOnScreen()

    contentItem: Text {
        text: popup.text
        textFormat: Text.PlainText
        font: popup.font
        color: PanelStyle.text
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        radius: 6
        color: PanelStyle.tooltipBackground
        border.color: PanelStyle.menuBorder
        border.width: 1
    }
}
