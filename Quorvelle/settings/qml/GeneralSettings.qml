import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Updates
import Quorvelle.Settings

// The General pane: where the bar sits and when it shows, the shelf's hover and hot key, and
// launch at login. Every control writes at once.
SettingsForm {
    id: root

    required property QtObject model
    required property QtObject settings
    // The clipboard's settings, which hold the shelf's.
    required property QtObject clipboardPreferences
    required property SettingsState state
    // Absent where no updater is made: the Updates section is then shown disabled.
    property Updater updater: null

    SettingsSection {
        width: parent.width
        header: "Bar"

        SettingsValueRow {
            label: "Position"

            PanelComboBox {
                objectName: "position"
                width: 140
                model: ["Bottom", "Left", "Right"]
                currentIndex: root.state.dockEdgeIndex
                onActivated: index => root.state.dockEdgeIndex = index
            }
        }
        SettingsToggleRow {
            objectName: "alwaysShow"
            text: "Always show the bar"
            checked: root.settings.barAlwaysVisible
            onToggled: checked => root.settings.barAlwaysVisible = checked
        }
        SettingsCaption {
            objectName: "alwaysShowCaption"
            text: root.settings.barAlwaysVisible
                ? "The bar stays on screen, above your desktop's panel."
                : "The bar hides until you need it. Move the pointer to the " + (["bottom", "left", "right"][root.state.dockEdgeIndex] ?? "bottom")
                  + " edge of the screen to show it, or press Ctrl+Alt+Super+D. It never covers your desktop's panel."
        }
        SettingsToggleRow {
            objectName: "peeks"
            text: "Show the bar when something needs me"
            checked: root.settings.barPeeksForContext
            onToggled: checked => root.settings.barPeeksForContext = checked
        }
        SettingsCaption {
            text: "For a few seconds: when an agent waits for you, two minutes before a meeting, and when water is due."
        }
        SettingsValueRow {
            label: "Widgets"
            value: "Right-click the bar → Customize Bar… Drag to reorder."
        }
    }

    SettingsSection {
        width: parent.width
        header: "Shelf"

        SettingsToggleRow {
            objectName: "shelfHover"
            text: "Open when the pointer rests at the top center of the screen"
            checked: root.clipboardPreferences.shelfOpensOnHover
            onToggled: checked => root.clipboardPreferences.shelfOpensOnHover = checked
        }
        SettingsValueRow {
            label: "Keyboard shortcut"
            value: "Alt+Super+V"
        }
    }

    SettingsSection {
        width: parent.width

        SettingsToggleRow {
            objectName: "launchAtLogin"
            text: "Launch at login"
            // What the desktop has, read again after every change: a refused change flips back.
            checked: root.model.launchAtLogin
            onToggled: checked => root.model.launchAtLogin = checked
        }
    }

    UpdateSettings {
        width: parent.width
        updater: root.updater
    }
}
