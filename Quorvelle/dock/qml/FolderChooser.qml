import QtQuick
import Qt.labs.platform as Platform

// The system's folder chooser, opened in `startFolder`. The dialog behind it is made only when it
// opens, and a folder given before that stays with this item: it opened wherever the program was
// started from. So the folder is handed over once the dialog is up (openInStartFolder).
Platform.FolderDialog {
    property url startFolder

    function openInStartFolder() {
        open();
        currentFolder = startFolder;
    }
}
