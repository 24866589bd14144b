import QtQuick
import Qt.labs.platform as Platform
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The Disk Doctor window's content: the simple screen, or the details screen while the user asked
// for it and results are shown (asking alone never shows it in another phase); the two cross-fade.
// The review sheet lies over either while the model asks for it. Everything is drawn dark on a
// grey of 0.06, whatever the desktop's scheme.
Item {
    id: root

    required property DiskDoctor doctor

    readonly property bool showsDetailsScreen: root.doctor.showsDetails && root.doctor.phase === 3

    // The folder chooser's answer; the window's owner scans it.
    signal folderChosen(url folder)

    // Asks for a folder; a cancelled chooser changes nothing.
    function chooseFolder() {
        // Made anew each time, so it never keeps a half-finished choice.
        folderDialog.active = false;
        folderDialog.active = true;
    }

    // The screen that goes takes the keyboard with it (its buttons fade out and hide): where the
    // keyboard was on it, or nowhere, the screen that comes gives it to its first control, so the
    // next key acts there rather than on nothing. The simple screen can take it once it shows
    // again, as it starts to fade in.
    onShowsDetailsScreenChanged: Qt.callLater(root.keyboardToScreen)

    function keyboardToScreen() {
        const screen = root.showsDetailsScreen ? details.item : simpleScreen;
        const leaving = root.showsDetailsScreen ? simpleScreen : details.item;
        if (!screen || !root.Window.window)
            return;
        const within = (item, outer) => {
            for (let it = item; it; it = it.parent) {
                if (it === outer)
                    return true;
            }
            return false;
        };
        const holder = root.Window.activeFocusItem;
        if (holder && holder.activeFocusOnTab && !within(holder, leaving))
            return;
        const first = screen.nextItemInFocusChain(true);
        if (first && within(first, screen))
            first.forceActiveFocus(Qt.TabFocusReason);
    }

    anchors.fill: parent
    implicitWidth: 620
    implicitHeight: 680

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.06, 0.06, 0.06, 1)
    }

    DiskSimpleScreen {
        id: simpleScreen

        objectName: "simpleScreen"
        anchors.fill: parent
        doctor: root.doctor
        visible: opacity > 0.01
        opacity: root.showsDetailsScreen ? 0 : 1
        Behavior on opacity {
            SpringAnimation {
                spring: Motion.content.spring
                damping: Motion.content.damping
                epsilon: Motion.content.epsilon
            }
        }
        onChooseFolder: root.chooseFolder()
        onVisibleChanged: {
            if (visible && !root.showsDetailsScreen)
                Qt.callLater(root.keyboardToScreen);
        }
    }

    Loader {
        id: details

        objectName: "detailsScreen"
        anchors.fill: parent
        active: root.showsDetailsScreen || opacity > 0.01
        visible: active
        opacity: root.showsDetailsScreen ? 1 : 0
        Behavior on opacity {
            SpringAnimation {
                spring: Motion.content.spring
                damping: Motion.content.damping
                epsilon: Motion.content.epsilon
            }
        }
        sourceComponent: DiskDetailsScreen {
            doctor: root.doctor
            onChooseFolder: root.chooseFolder()
        }
    }

    // Shows itself, centred, while the model asks for the review.
    DiskReviewSheet {
        objectName: "reviewSheet"
        doctor: root.doctor
    }

    Loader {
        id: folderDialog

        active: false
        sourceComponent: FolderChooser {
            loader: folderDialog
            objectName: "folderDialog"
            // The chooser has no message line of its own; the request is its title.
            title: qsTr("Choose a folder for Disk Doctor to scan.")
            acceptLabel: qsTr("Scan")
            startFolder: Platform.StandardPaths.writableLocation(Platform.StandardPaths.HomeLocation)
            onAccepted: root.folderChosen(folder)
        }
        onLoaded: item.openInStartFolder()
    }
}
