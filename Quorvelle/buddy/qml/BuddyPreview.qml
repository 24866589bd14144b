import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Buddy

// Buddy as the gallery shows it: a character of its own, bound to nothing, in its resting state,
// playing only while the gallery is live. Never touches the bar's Buddy.
Item {
    id: root

    readonly property bool isActive: WidgetEnvironment.widgetsActive

    implicitWidth: previewPlayer.isLoaded ? 58 : fallback.implicitWidth
    implicitHeight: previewPlayer.isLoaded ? 58 : fallback.implicitHeight

    function follow() {
        if (isActive)
            previewPlayer.play();
        else
            previewPlayer.pause();
    }

    onIsActiveChanged: follow()
    Component.onCompleted: follow()

    AnimationPlayer {
        id: previewPlayer

        resource: "buddy"
        artboard: "Buddy"
        stateMachine: "BuddyMachine"
        autoPlay: false
    }

    Loader {
        objectName: "previewCharacter"
        anchors.fill: parent
        active: previewPlayer.isLoaded
        sourceComponent: AnimationView { player: previewPlayer }
    }

    Symbol {
        id: fallback

        objectName: "fallback"
        visible: !previewPlayer.isLoaded
        name: "face.smiling"
        size: 22
        color: "white"
    }
}
