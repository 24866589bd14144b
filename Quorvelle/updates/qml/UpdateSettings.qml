import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Updates

// The Updates section of the General pane. The switch starts from the updater's value when the
// section is made and is written only when the user flips it.
SettingsSection {
    id: root

    property Updater updater: null
    property bool checksAutomatically: false
    readonly property bool usable: root.updater !== null && root.updater.usable

    header: "Updates"
    Component.onCompleted: root.checksAutomatically = root.updater !== null && root.updater.automaticallyChecksForUpdates

    SettingsValueRow {
        objectName: "version"
        label: "Version " + (root.updater !== null ? root.updater.version : "–")

        SettingsTextButton {
            objectName: "checkForUpdates"
            text: "Check for Updates…"
            enabled: root.usable
            onClicked: root.updater.checkForUpdates()
        }
    }
    SettingsToggleRow {
        objectName: "checkAutomatically"
        text: "Check for updates automatically"
        enabled: root.usable
        // A copy that never looks for updates does not show a dimmed promise that it does.
        checked: root.usable && root.checksAutomatically
        onToggled: checked => {
            root.checksAutomatically = checked;
            root.updater.automaticallyChecksForUpdates = checked;
        }
    }
    // Greyed-out controls alone do not say why: while updates are off, the section says so.
    SettingsCaption {
        objectName: "setupProblem"
        visible: root.updater !== null && root.updater.setupProblem !== ""
        text: root.updater !== null ? root.updater.setupProblem : ""
    }
    // The schedule holds only where updates are set up; elsewhere the caption above says why not.
    SettingsCaption {
        objectName: "schedule"
        visible: root.usable
        text: "Quorvelle looks for updates at its update site once a day. Each update is signed, and installs when you quit or restart it."
    }
}
