import QtQuick
import QtQuick.Layouts
import Qt.labs.platform as Platform
import Quorvelle.Dock.Kit
import Quorvelle.ScreenNotes

// The content of the Screen Notes window: a toolbar over the current capture (the canvas) on the
// left, the notes of every capture on the right. The editor's own state is the focused note, which
// is also its selection; a fresh view comes with every capture, so it starts empty again.
Item {
    id: root

    required property ScreenNotesController controller
    required property ScreenNotesModel model

    // The pin whose note has the keyboard; "" when none.
    property string focusedPin: ""
    // The images chosen in the dialog, kept while the user is asked about replacing files.
    property url pendingImages
    property list<string> replacedNames: []

    // Keeps the files of a numbered export from being replaced without one question first.
    function saveImages(file) {
        const existing = root.controller.existingPngTargets(file);
        if (existing.length === 0) {
            root.controller.writePNGs(file);
            return;
        }
        root.pendingImages = file;
        root.replacedNames = root.controller.shownFileNames(existing);
    }

    function namesText(names) {
        if (names.length <= 3)
            return names.join(", ");
        return qsTr("%1 and %2 more").arg(names.slice(0, 3).join(", ")).arg(names.length - 3);
    }

    function reopen(loader) {
        // A dialog made anew each time opens with the proposed name again.
        loader.active = false;
        loader.active = true;
    }

    // A file dialog given its name before it is open keeps it to itself (the dialog behind it is
    // made on opening): the name is handed over once the dialog is up, so the user sees it.
    function openProposing(dialog) {
        dialog.open();
        dialog.currentFile = dialog.proposedFile;
    }

    anchors.fill: parent
    // Keys nobody inside took come here on their way to the window, which Escape closes; a
    // highlight being drawn is given up first.
    focus: true
    Keys.onEscapePressed: event => event.accepted = canvas.cancelDrawing()

    // The page follows the note that takes the keyboard.
    onFocusedPinChanged: if (focusedPin !== "") root.model.showPageOfPin(focusedPin)

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.06, 0.06, 0.06, 1)
    }

    Item {
        id: main

        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: notes.left

        RowLayout {
            id: toolbar

            objectName: "toolbar"
            x: 16
            y: 10
            width: parent.width - 32
            spacing: 8

            Chip {
                objectName: "pinChip"
                title: qsTr("Pin")
                systemImage: "mappin"
                isSelected: root.model.toolName === "pin"
                onClicked: root.model.toolName = "pin"
            }

            Chip {
                objectName: "highlightChip"
                title: qsTr("Highlight")
                systemImage: "rectangle.dashed"
                isSelected: root.model.toolName === "highlight"
                onClicked: root.model.toolName = "highlight"
            }

            Rectangle {
                Layout.leftMargin: 4
                Layout.rightMargin: 4
                implicitWidth: 1
                implicitHeight: 18
                color: PanelStyle.separator
            }

            CircleButton {
                objectName: "previous"
                systemImage: "chevron.left"
                help: qsTr("Previous capture")
                enabled: root.model.pageIndex > 0
                opacity: enabled ? 1 : 0.35
                onClicked: root.model.step(-1)
            }

            Text {
                textFormat: Text.PlainText
                objectName: "counter"
                text: qsTr("Capture %1 of %2").arg(Math.max(root.model.pageIndex, 0) + 1).arg(root.model.pageCount)
                color: PanelStyle.text
                font.pixelSize: 12
                font.weight: Font.Medium
            }

            CircleButton {
                objectName: "next"
                systemImage: "chevron.right"
                help: qsTr("Next capture")
                enabled: Math.max(root.model.pageIndex, 0) < root.model.pageCount - 1
                opacity: enabled ? 1 : 0.35
                onClicked: root.model.step(1)
            }

            CircleButton {
                objectName: "remove"
                systemImage: "trash"
                help: qsTr("Remove this capture and its notes")
                enabled: root.model.pageCount >= 2
                opacity: enabled ? 1 : 0.35
                onClicked: root.model.removeCurrentPage()
            }

            Item {
                Layout.fillWidth: true
            }

            ReviewToolbarButton {
                objectName: "addCapture"
                text: qsTr("Add Capture")
                systemImage: "plus.viewfinder"
                help: qsTr("Captures the screen under this window as the next page. Or press Ctrl+Alt+Super+N in any app.")
                onClicked: root.controller.captureScreen()
            }

            ReviewToolbarButton {
                id: exportButton

                objectName: "export"
                text: qsTr("Export")
                systemImage: "square.and.arrow.up"
                onClicked: exportMenu.popup(exportButton, 0, exportButton.height + 2)
            }
        }

        ReviewCanvas {
            id: canvas

            objectName: "canvas"
            visible: root.model.hasImage
            anchors.fill: parent
            anchors.topMargin: toolbar.y + toolbar.height + 10 + 16
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.bottomMargin: 16
            model: root.model
            focusedPin: root.focusedPin
            onFocusPin: pinId => root.focusedPin = pinId
        }

        Text {
            objectName: "noCapture"
            visible: !root.model.hasImage
            anchors.fill: canvas
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr("No capture")
            color: SystemColors.secondaryText
            font.pixelSize: 13
        }
    }

    ReviewNotesList {
        id: notes

        objectName: "notes"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 290
        model: root.model
        focusedPin: root.focusedPin
        onFocusPin: pinId => root.focusedPin = pinId
        onLeaveNote: root.forceActiveFocus()
    }

    PanelMenu {
        id: exportMenu

        objectName: "exportMenu"

        PanelMenuItem {
            objectName: "exportImages"
            text: qsTr("Images (PNG)…")
            enabled: root.model.pageCount > 0 && !root.controller.exporting
            onTriggered: root.reopen(imagesDialog)
        }
        PanelMenuItem {
            objectName: "exportPdf"
            text: qsTr("PDF…")
            // A review without a picture would make an empty PDF.
            enabled: root.model.pageCount > 0 && root.controller.canWritePDF() && !root.controller.exporting
            onTriggered: root.reopen(pdfDialog)
        }
        PanelMenuItem {
            objectName: "copyText"
            text: qsTr("Copy as Text")
            onTriggered: root.controller.copyMarkdown()
        }
        PanelMenuSeparator {}
        PanelMenuItem {
            objectName: "share"
            text: qsTr("Share…")
            enabled: root.model.pageCount > 0 && root.controller.canWritePDF() && !root.controller.exporting
            onTriggered: root.controller.share()
        }
    }

    // The save dialogs stand alone (not modal), so the review stays usable while one is open.
    Loader {
        id: imagesDialog

        active: false
        sourceComponent: Platform.FileDialog {
            // The home folder always exists; a missing proposed folder would lose the proposed name.
            readonly property url proposedFolder: Platform.StandardPaths.writableLocation(Platform.StandardPaths.HomeLocation)
            readonly property url proposedFile: proposedFolder + "/Screen Review.png"

            objectName: "imagesDialog"
            // The dialog has no message line of its own: with several pages its title says how the
            // files are named.
            title: root.controller.pngMessage() !== "" ? root.controller.pngMessage() : qsTr("Save the Review as Images")
            fileMode: Platform.FileDialog.SaveFile
            modality: Qt.NonModal
            nameFilters: [qsTr("PNG images (*.png)")]
            defaultSuffix: "png"
            folder: proposedFolder
            // The numbered files are checked, and asked about once, before anything is replaced.
            options: Platform.FileDialog.DontConfirmOverwrite
            onAccepted: root.saveImages(file)
        }
        onLoaded: root.openProposing(item)
    }

    Loader {
        id: pdfDialog

        active: false
        sourceComponent: Platform.FileDialog {
            readonly property url proposedFolder: Platform.StandardPaths.writableLocation(Platform.StandardPaths.HomeLocation)
            readonly property url proposedFile: proposedFolder + "/Screen Review.pdf"

            objectName: "pdfDialog"
            title: qsTr("Save the Review as PDF")
            fileMode: Platform.FileDialog.SaveFile
            modality: Qt.NonModal
            nameFilters: [qsTr("PDF documents (*.pdf)")]
            defaultSuffix: "pdf"
            folder: proposedFolder
            onAccepted: root.controller.writePDF(file)
        }
        onLoaded: root.openProposing(item)
    }

    SettingsConfirmation {
        objectName: "replaceConfirmation"
        visible: root.replacedNames.length > 0
        title: qsTr("Replace the existing images?")
        message: qsTr("%1 already in that folder would be replaced.").arg(root.namesText(root.replacedNames))
        actionText: qsTr("Replace")
        onConfirmed: {
            const file = root.pendingImages;
            root.replacedNames = [];
            root.controller.writePNGs(file);
        }
        onCancelled: root.replacedNames = []
    }

    SettingsConfirmation {
        objectName: "closeConfirmation"
        visible: root.controller.confirmingClose
        title: qsTr("Close this review?")
        message: qsTr("Its captures and notes are not kept. Export the review first to send it.")
        actionText: qsTr("Close Review")
        onConfirmed: root.controller.answerClose(true)
        onCancelled: root.controller.answerClose(false)
    }
}
