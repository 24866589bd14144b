import QtQuick
import Qt.labs.platform as Platform

// The bar's context menus: its own, and the one of the entry under the pointer. Made by the bar at
// its first right-click, in the bar, which it acts on.
Item {
    id: root

    required property DockView bar

    readonly property alias barMenu: barMenu
    readonly property alias entryMenu: entryMenu

    visible: false

    Platform.Menu {
        id: barMenu

        Platform.MenuItem {
            text: "Customize Bar…"
            onTriggered: root.bar.customizeRequested()
        }
    }

    Platform.Menu {
        id: entryMenu

        Platform.MenuItem {
            text: "Remove from Bar"
            onTriggered: root.bar.entries.remove(root.bar.menuItemID)
        }
        Platform.MenuItem {
            text: "Customize Bar…"
            onTriggered: root.bar.customizeRequested()
        }
    }
}
