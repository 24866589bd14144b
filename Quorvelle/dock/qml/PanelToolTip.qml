import QtQuick
import QtQuick.Controls.Basic
import Quorvelle

// A tooltip in the panels' dark look, kept inside its window. Declared in the item it explains:
//     PanelToolTip { visible: area.containsMouse; text: "Close" }
ToolTip {
    id: root

    // Longer texts wrap rather than run past the window.
    property real maximumWidth: 320

    width: Math.min(implicitWidth, maximumWidth)
    delay: 600
    margins: 4
    padding: 6
    leftPadding: 8
    rightPadding: 8
    font.pixelSize: PanelStyle.smallFontSize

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
