pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Clipboard
import Quorvelle.Extras

// The shortcuts widget's settings: a search over the user's shortcuts as the shortcuts probe lists
// them, a click choosing the one the tile runs, "Open Shortcuts" showing the shortcuts folder in
// the file manager, and "Run Now", which runs the chosen one and answers Return. Each showing makes
// the folder when it is missing and asks the probe for a fresh list.
FocusScope {
    id: root

    required property ExtraModels extras

    readonly property CommandProbe probe: extras.shortcuts
    // The shortcut the tile runs, as stored under "shortcutWidgetName"; empty for none.
    readonly property string chosen: extras.shortcutWidgetName
    readonly property bool hasChosen: chosen !== ""
    readonly property color tint: Qt.rgba(0.95, 0.30, 0.45, 1)
    property string query: ""

    // Runs the chosen shortcut; the outcome comes as a toast. Each press is a run of its own.
    function runNow() {
        if (root.hasChosen)
            root.extras.runShortcut(root.chosen);
    }

    implicitWidth: 308
    implicitHeight: 306
    Component.onCompleted: {
        // The first opening makes the folder (private to the user), so a new home lists none
        // rather than a folder that cannot be read.
        root.extras.prepareShortcutsFolder();
        root.probe.refresh(true);
        // The panel takes the keyboard, so Return presses "Run Now".
        Qt.callLater(() => root.forceActiveFocus());
    }
    Keys.onReturnPressed: root.runNow()
    Keys.onEnterPressed: root.runNow()

    SearchField {
        id: search

        objectName: "search"
        width: parent.width
        height: 30
        placeholder: "Search shortcuts"
        text: root.query
        onEdited: text => root.query = text
        // Return in the field is not handled there: it reaches the panel's keys below, and runs
        // the chosen shortcut once.
    }

    BusyIndicator {
        objectName: "loading"
        y: search.height + 10
        visible: root.probe.phase === "loading"
        running: visible
        width: 20
        height: 20
    }

    Column {
        objectName: "message"
        y: search.height + 10
        width: parent.width
        spacing: 10
        visible: root.probe.phase === "message"

        Text {
            objectName: "messageTitle"
            width: parent.width
            text: root.probe.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "messageDetail"
            width: parent.width
            text: root.probe.detail
            textFormat: Text.PlainText
            color: SystemColors.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }

    Text {
        objectName: "emptyHint"
        y: search.height + 10
        width: parent.width
        visible: root.probe.phase === "ready" && (root.probe.value ?? []).length === 0
        text: "No shortcuts yet. Make one in the shortcuts folder."
        wrapMode: Text.Wrap
        color: SystemColors.secondaryText
        font.pixelSize: 11
    }

    ListView {
        objectName: "shortcutList"
        y: search.height + 10
        width: parent.width
        height: buttons.y - 10 - y
        visible: root.probe.phase === "ready"
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        model: KeyedRows {
            entries: root.probe.phase === "ready" ? ExtraPanelFigures.shortcutRows(root.probe.value, root.query) : []
        }

        delegate: Rectangle {
            id: row

            required property var entry
            readonly property bool isChosen: root.hasChosen && root.chosen === row.entry.id

            objectName: "shortcutRow"
            width: ListView.view.width
            height: 30
            radius: 10
            color: Qt.rgba(1, 1, 1, row.isChosen ? 0.1 : 0.04)

            Symbol {
                id: stack

                x: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "square.stack.3d.up.fill"
                size: 13
                color: root.tint
            }

            Text {
                objectName: "name"
                anchors.left: stack.right
                anchors.leftMargin: 8
                anchors.right: check.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.entry.label
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Medium
            }

            Symbol {
                id: check

                objectName: "check"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                visible: row.isChosen
                name: "checkmark"
                size: 12
                color: PanelStyle.focusRing
            }

            ButtonBase {
                anchors.fill: parent
                accessibleName: row.entry.label
                Accessible.role: Accessible.RadioButton
                Accessible.checkable: true
                Accessible.checked: row.isChosen
                onClicked: {
                    if (!row.isChosen)
                        root.extras.shortcutWidgetName = row.entry.id;
                }
            }
        }
    }

    Item {
        id: buttons

        y: parent.height - height
        width: parent.width
        height: 24

        SettingsTextButton {
            objectName: "openShortcuts"
            anchors.verticalCenter: parent.verticalCenter
            height: 22
            text: "Open Shortcuts"
            // Made (private to the user) when it is missing.
            onClicked: {
                const folder = root.extras.prepareShortcutsFolder();
                if (folder !== "")
                    root.extras.openFolder(folder);
                root.probe.refresh(true);
            }
        }

        ProminentButton {
            objectName: "runNow"
            anchors.right: parent.right
            height: 24
            text: "Run Now"
            enabled: root.hasChosen
            onClicked: root.runNow()
        }
    }
}
