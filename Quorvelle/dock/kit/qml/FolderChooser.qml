import QtQuick
import Qt.labs.platform as Platform

// The system's folder chooser, opened in `startFolder`. The dialog behind it is made only when it
// opens, and a folder given before that stays with this item: it opened wherever the program was
// started from. So the folder is handed over once the dialog is up (openInStartFolder).
Platform.FolderDialog {
    id: root

    property url startFolder
    // The Loader that made this chooser, let go of it once it has answered.
    property Loader loader: null

    function openInStartFolder() {
        open();
        currentFolder = startFolder;
    }

    // The widget dialog Qt falls back on without a desktop's own leaves its completion list on
    // screen after the answer, over our windows, until the dialog is deleted: the chooser goes once
    // it has answered (after the answer's handlers ran), unless a new one took its place.
    function release() {
        const loader = root.loader;
        const chooser = root;
        if (loader)
            Qt.callLater(() => {
                if (loader.item === chooser)
                    loader.active = false;
            });
    }

    onAccepted: release()
    onRejected: release()
}
