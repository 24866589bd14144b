import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit

// A menu in the panels' dark look. It is as wide as its widest item, so no text is cut, and it
// stays inside its window (the panel takes clicks over it while it is open). Closed, it gives the
// keyboard back to the control that had it when it opened (the clip, the language button): the
// menu took it, and otherwise nothing of the window would hold it.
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

    // The control that had the keyboard as the menu opened.
    property Item returnsFocusTo: null

    implicitWidth: Math.max(140, widestItem + leftPadding + rightPadding)
    padding: 5
    margins: 6
    overlap: 4
    font.pixelSize: PanelStyle.fontSize

    onAboutToShow: root.returnsFocusTo = root.parent ? root.parent.Window.activeFocusItem : null
    // After the menu's own close, which leaves the keyboard on the window's content; an entry
    // that gave it to a control of its own (a field to rename in) keeps it there.
    // The menu may be gone by then (a row's menu that deleted its row).
    onClosed: {
        const control = root.returnsFocusTo;
        root.returnsFocusTo = null;
        if (!control)
            return;
        Qt.callLater(() => {
            if (!control.visible)
                return;
            const holder = control.Window.activeFocusItem;
            if (holder && holder !== control && (holder.activeFocusOnTab || holder.cursorPosition !== undefined))
                return;
            control.forceActiveFocus(Qt.PopupFocusReason);
        });
    }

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
