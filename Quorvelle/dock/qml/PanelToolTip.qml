import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Quorvelle

// A tooltip in the panels' dark look, kept inside the part of its window that is on screen (the
// bar's window reaches past the screen edge it stands at). Declared in the item it explains:
//     PanelToolTip { visible: area.containsMouse; text: "Close" }
// or, where a click opens something over the item (a panel, a capture), given its mouse area: it
// shows while the pointer rests there, and a press puts it away until the pointer has left and
// come back, so it does not stay under what the click opened.
//     PanelToolTip { area: tileArea; text: "Translate the text on the clipboard" }
ToolTip {
    id: root

    property MouseArea area: null
    property bool pressedSinceEntered: false

    visible: area !== null && area.containsMouse && !pressedSinceEntered && text !== ""

    Connections {
        target: root.area

        function onPressed() {
            root.pressedSinceEntered = true;
        }
        function onContainsMouseChanged() {
            if (!root.area.containsMouse)
                root.pressedSinceEntered = false;
        }
    }

    // Longer texts wrap rather than run past the window or the screen.
    property real maximumWidth: 320
    // The width of the window's part on screen, less the margins; set as the tooltip opens.
    property real roomWidth: maximumWidth

    // The window's part on screen, in window coordinates, becomes the area it may take.
    function keepOnScreen() {
        const anchor = root.parent;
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

    // Measured apart from the shown text: a wrapping text's own implicit width follows the width
    // it is given, which would loop back here.
    TextMetrics {
        id: natural
        font: root.font
        text: root.text
    }

    width: Math.min(Math.ceil(natural.advanceWidth) + leftPadding + rightPadding + 1, maximumWidth, roomWidth)
    delay: 600
    margins: 4
    padding: 6
    leftPadding: 8
    rightPadding: 8
    font.pixelSize: PanelStyle.smallFontSize

    onAboutToShow: keepOnScreen()

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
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
