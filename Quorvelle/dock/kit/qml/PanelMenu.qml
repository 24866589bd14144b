import QtQuick
import QtQuick.Controls.Basic
import Quorvelle

// A menu in the panels' dark look. It is as wide as its widest item, so no text is cut, and it
// stays inside its window (the panel takes clicks over it while it is open).
//     PanelMenu { PanelMenuItem { text: "Copy" } PanelMenuSeparator {} }
Menu {
    id: root

    // The widest shown item; the binding follows the items' own widths.
    readonly property real widestItem: {
        let widest = 0;
        for (let i = 0; i < root.count; ++i) {
            const item = root.itemAt(i);
            if (item && item.visible)
                widest = Math.max(widest, item.implicitWidth);
        }
        return widest;
    }

    implicitWidth: Math.max(140, widestItem + leftPadding + rightPadding)
    padding: 5
    margins: 6
    overlap: 4
    font.pixelSize: PanelStyle.fontSize

    // Items made for submenus and actions get the same look.
    delegate: PanelMenuItem {}

    background: Rectangle {
        implicitWidth: 140
        radius: PanelStyle.menuRadius
        color: PanelStyle.menuBackground
        border.color: PanelStyle.menuBorder
        border.width: 1
    }
}
