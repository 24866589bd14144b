import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Buddy
import Quorvelle.DiskDoctor

// Disk Doctor's own Buddy: a character of its own in each place of the window, never the bar's,
// showing `status` through the animation's "status" input (0 idle, 1 working, 3 done, 6 error). A
// place keeps its player while it stays; a new place starts the animation afresh. Without the
// animation file the smiling badge stands in, at the same size.
//     DoctorBuddy { doctor: model; status: 1; size: 96 }
Item {
    id: root

    objectName: "doctorBuddy"

    required property DiskDoctor doctor
    required property int status
    property real size: 96
    // This place's own player.
    readonly property AnimationPlayer player: buddyPlayer

    readonly property bool isLive: root.doctor.usesLiveBuddy && buddyPlayer.isLoaded
    // Plays only while its window is on screen.
    readonly property bool isShown: root.visible && root.Window.window !== null && root.Window.window.visible

    implicitWidth: root.size
    implicitHeight: root.size

    // Sent when the status changes and again once the file is loaded, so a status set before the
    // player was ready still reaches it; the last one set is the one that counts.
    function sendStatus() {
        if (buddyPlayer.isLoaded)
            buddyPlayer.setNumber("status", root.status);
    }
    function follow() {
        if (root.isLive && root.isShown)
            buddyPlayer.play();
        else
            buddyPlayer.pause();
    }

    onStatusChanged: sendStatus()
    onIsLiveChanged: follow()
    onIsShownChanged: follow()
    Component.onCompleted: {
        sendStatus();
        follow();
    }

    AnimationPlayer {
        id: buddyPlayer

        resource: "buddy"
        artboard: "Buddy"
        stateMachine: "BuddyMachine"
        autoPlay: false
        onLoadedChanged: {
            root.sendStatus();
            root.follow();
        }
    }

    Loader {
        objectName: "buddyCharacter"
        anchors.fill: parent
        active: root.isLive
        sourceComponent: AnimationView { player: buddyPlayer }
    }

    BuddyBadge {
        objectName: "buddyBadge"
        anchors.centerIn: parent
        visible: !root.isLive
        size: root.size
        symbol: "face.smiling"
    }
}
