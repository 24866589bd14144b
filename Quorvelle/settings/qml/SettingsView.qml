import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Updates
import Quorvelle.Settings

// The five panes under their tab bar. Only the chosen pane is made; the choice is stored, so the
// window opens where it was left.
Item {
    id: root

    required property SettingsState state
    required property QtObject model
    required property QtObject settings
    required property QtObject clipboardPreferences
    required property QtObject agentsPreferences
    required property QtObject buddyPreferences
    required property ProfilesEditor profiles
    required property ClipboardSettingsState clipboardState
    required property QtObject clipboard
    required property QtObject agents
    required property AgentsSettingsState agentsState
    required property BuddySettingsState buddyState
    required property ClaudeStatusLineRow claudeRow
    required property LanguageModelSettings languageModel
    required property ServiceAddressSettings translationService
    property Updater updater: null

    implicitWidth: 620
    implicitHeight: 460

    // The control the window was opened at, scrolled into view with the keyboard; once the pane
    // that holds it is there, and the window on the screen (a window made for this opening is not
    // yet when its pane loads).
    function showField() {
        const name = root.state.field;
        if (name === "" || !pane.item || !root.Window.window || !root.Window.window.visible)
            return;
        const field = root.named(pane.item, name);
        if (!field)
            return;
        let form = field.parent;
        while (form && form.reveal === undefined)
            form = form.parent;
        if (form)
            form.reveal(field);
        else
            field.forceActiveFocus();
        root.state.fieldShown();
    }
    function named(item, name) {
        if (item.objectName === name)
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = root.named(item.children[i], name);
            if (found)
                return found;
        }
        return null;
    }

    Connections {
        target: root.state

        function onFieldChanged() {
            root.showField();
        }
    }
    Connections {
        target: root.Window.window

        function onVisibleChanged() {
            root.showField();
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#1e1e20"
    }

    PanelTabBar {
        id: tabBar

        objectName: "tabBar"
        width: parent.width
        current: root.state.tab
        tabs: [
            { id: "general", label: "General", symbol: "gearshape" },
            { id: "profiles", label: "Profiles", symbol: "dock.rectangle" },
            { id: "clipboard", label: "Clipboard", symbol: "doc.on.clipboard" },
            { id: "agents", label: "Agents", symbol: "sparkles" },
            { id: "buddy", label: "Buddy", symbol: "face.smiling" }
        ]
        onChosen: id => root.state.tab = id
    }

    Rectangle {
        id: divider

        anchors.top: tabBar.bottom
        width: parent.width
        height: 1
        color: PanelStyle.separator
    }

    Loader {
        id: pane

        objectName: "pane"
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: notSaved.top
        sourceComponent: [general, profilesPane, clipboardPane, agentsPane, buddyPane][Math.max(0, root.state.tabIndex)]
        onLoaded: root.showField()
    }

    // Where a setting is changed, said when it cannot be written: a settings file or folder left
    // read-only (a configuration manager's) keeps the change only until Quorvelle quits.
    Rectangle {
        id: notSaved

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.state.saveFailure ? notSavedText.implicitHeight + 12 : 0
        visible: height > 0
        color: "#2a2620"

        Text {
            id: notSavedText

            objectName: "settingsSaveState"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            // The reason is the system's error text; it names no file.
            textFormat: Text.PlainText
            text: root.state.saveFailure
                  ? "Not saved: " + root.state.saveFailure
                    + (root.state.unsavedKept
                       ? ". Changes hold, are kept for the next start, and are saved once the settings file can be written."
                       : ". Changes hold until Quorvelle quits, and are saved once the settings file can be written.")
                  : ""
            color: SystemColors.orange
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }

    Component {
        id: general

        GeneralSettings {
            model: root.model
            settings: root.settings
            clipboardPreferences: root.clipboardPreferences
            state: root.state
            updater: root.updater
        }
    }
    Component {
        id: profilesPane

        ProfilesSettings {
            profiles: root.profiles
        }
    }
    Component {
        id: clipboardPane

        ClipboardSettings {
            preferences: root.clipboardPreferences
            clipboardState: root.clipboardState
        }
    }
    Component {
        id: agentsPane

        AgentsSettings {
            preferences: root.agentsPreferences
            agentsState: root.agentsState
        }
    }
    Component {
        id: buddyPane

        // The Buddy tab holds its pane in a column of its own, with nothing beside it.
        Column {
            spacing: 0

            BuddySettings {
                width: parent.width
                height: pane.height
                preferences: root.buddyPreferences
                buddyState: root.buddyState
                claudeRow: root.claudeRow
                languageModel: root.languageModel
                translationService: root.translationService
            }
        }
    }
}
