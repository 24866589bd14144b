import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Tools

// The git status panel: the repository folder the git probe watches, with a button to choose it,
// and the probe's latest result in full (branch, position to the upstream, changed files). Each
// showing, and each choice of folder, asks the probe for a fresh check.
FocusScope {
    id: root

    required property CommandProbe probe
    required property ToolSettings settings

    readonly property var status: probe.phase === "ready" ? ToolPanelFigures.gitStatus(probe.value) : null

    // Stores the folder a chooser gave and checks it at once; anything but a local folder changes
    // nothing.
    function choose(url: url) {
        const path = ToolPanelFigures.localPath(url);
        if (path === "")
            return;
        root.settings.setGitStatusFolder(path);
        root.probe.refresh(true);
    }

    implicitWidth: 308
    implicitHeight: column.implicitHeight
    Component.onCompleted: root.probe.refresh(true)

    // The chooser stands alone (not modal), so the bar keeps working while it is open.
    Loader {
        id: chooser

        active: false
        sourceComponent: FolderChooser {
            loader: chooser
            title: "Choose a Git repository folder"
            acceptLabel: "Choose"
            modality: Qt.NonModal
            startFolder: ToolPanelFigures.chooserFolder(root.settings.gitStatusFolder)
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
                color: SystemColors.secondaryText
            }

            Text {
                objectName: "folder"
                anchors.left: folderSymbol.right
                anchors.leftMargin: 8
                anchors.right: chooseButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: ToolPanelFigures.gitFolder(root.settings.gitStatusFolder)
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Medium
                // The end of a long path is the part that tells folders apart.
                elide: Text.ElideLeft
                textFormat: Text.PlainText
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

        Column {
            objectName: "ready"
            visible: root.status !== null
            width: parent.width
            spacing: 10

            Column {
                width: parent.width
                spacing: 2

                Text {
                    objectName: "branch"
                    width: parent.width
                    text: root.status ? root.status.branch : ""
                    color: "white"
                    font.pixelSize: 20
                    font.bold: true
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "summary"
                    text: root.status ? root.status.summary : ""
                    color: SystemColors.secondaryText
                    font.pixelSize: 11
                }
            }

            Column {
                width: parent.width
                spacing: 3

                Repeater {
                    model: root.status ? root.status.files : []

                    Text {
                        required property string modelData

                        objectName: "file"
                        width: parent.width
                        text: modelData
                        color: "white"
                        font.family: "monospace"
                        font.pixelSize: 11
                        elide: Text.ElideMiddle
                        textFormat: Text.PlainText
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "more"
                    visible: text !== ""
                    text: root.status ? root.status.more : ""
                    color: SystemColors.secondaryText
                    font.pixelSize: 11
                }
            }
        }

        Column {
            objectName: "message"
            visible: root.probe.phase === "message"
            width: parent.width
            spacing: 10

            Text {
                objectName: "messageTitle"
                width: parent.width
                text: root.probe.title
                color: "white"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }

            Text {
                objectName: "messageDetail"
                width: parent.width
                text: root.probe.detail
                color: SystemColors.secondaryText
                font.pixelSize: 11
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }

        BusyIndicator {
            objectName: "loading"
            visible: root.probe.phase === "loading"
            running: visible
            width: 20
            height: 20
        }
    }
}
