import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Tools
import Quorvelle.Extras

// The folder widget's settings: the watched folder ("~" for the home folder, its head cut when
// long) with "Choose…", how many items it holds once the folder probe has looked, and "Open", which
// shows it in the file manager and answers Return. Each showing and each choice ask the probe for
// a fresh look.
FocusScope {
    id: root

    required property ExtraModels extras

    readonly property CommandProbe probe: extras.folder
    // The folder's path as stored under "folderWidgetPath"; empty for none.
    readonly property string folder: extras.folderWidgetPath
    readonly property bool hasFolder: folder !== ""

    // Stores the folder a chooser gave and looks at it at once; anything but a local folder
    // changes nothing.
    function choose(url: url) {
        const path = ToolPanelFigures.localPath(url);
        if (path === "")
            return;
        root.extras.folderWidgetPath = path;
        root.probe.refresh(true);
    }

    function open() {
        if (root.hasFolder)
            root.extras.openFolder(root.folder);
    }

    implicitWidth: 308
    implicitHeight: column.implicitHeight
    Component.onCompleted: {
        root.probe.refresh(true);
        // The panel takes the keyboard, so Return presses "Open".
        Qt.callLater(() => root.forceActiveFocus());
    }
    Keys.onReturnPressed: root.open()
    Keys.onEnterPressed: root.open()

    // The chooser stands alone (not modal), so the bar keeps working while it is open.
    Loader {
        id: chooser

        active: false
        sourceComponent: FolderChooser {
            loader: chooser
            title: "Choose a folder for the Folder widget"
            acceptLabel: "Choose"
            modality: Qt.NonModal
            startFolder: ToolPanelFigures.chooserFolder(root.folder)
            onAccepted: root.choose(folder)
        }
        onLoaded: item.openInStartFolder()
    }

    Column {
        id: column

        width: parent.width
        spacing: 10

        Rectangle {
            objectName: "folderRow"
            width: parent.width
            height: 40
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.05)

            Symbol {
                id: folderSymbol

                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "folder.fill"
                size: 13
                color: SystemColors.cyan
            }

            Text {
                objectName: "folder"
                anchors.left: folderSymbol.right
                anchors.leftMargin: 8
                anchors.right: chooseButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: ExtraPanelFigures.folderText(root.folder)
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Medium
                maximumLineCount: 1
                // The end of a long path names the folder; the head goes.
                elide: Text.ElideLeft
            }

            ProminentButton {
                id: chooseButton

                objectName: "choose"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                height: 24
                text: "Choose…"
                onClicked: {
                    // A chooser made anew each time opens on the folder chosen last.
                    chooser.active = false;
                    chooser.active = true;
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "itemCount"
            visible: root.probe.phase === "ready"
            text: visible ? ExtraPanelFigures.itemCount(root.probe.value.count) : ""
            color: "white"
            font.pixelSize: 20
            font.bold: true
        }

        Item {
            width: parent.width
            height: openButton.height

            Text {
                objectName: "caption"
                anchors.left: parent.left
                anchors.right: openButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "The round button on the tile opens it in Files."
                elide: Text.ElideRight
                color: SystemColors.secondaryText
                font.pixelSize: 10
            }

            ProminentButton {
                id: openButton

                objectName: "open"
                anchors.right: parent.right
                height: 24
                text: "Open"
                enabled: root.hasFolder
                onClicked: root.open()
            }
        }
    }
}
