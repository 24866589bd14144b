import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Focus

// A splash of water played once each time `trigger` changes; nothing at rest, and nothing at all
// without the splash's animation. It stops its clock 1.2 seconds after the last splash, so a tile
// that shows it costs nothing between glasses. Takes no clicks.
Item {
    id: root

    property int trigger: 0

    function splash() {
        if (!splashPlayer.isLoaded)
            return;
        splashPlayer.play();
        splashPlayer.fire("splash");
        pauseLater.restart();
    }

    onTriggerChanged: splash()
    // On screen it waits, paused, for its first splash.
    Component.onCompleted: splashPlayer.pause()

    AnimationPlayer {
        id: splashPlayer

        objectName: "splashPlayer"
        resource: "splash"
        artboard: "Splash"
        stateMachine: "SplashMachine"
        autoPlay: false
    }

    Timer {
        id: pauseLater

        interval: 1200
        onTriggered: splashPlayer.pause()
    }

    Loader {
        anchors.fill: parent
        active: splashPlayer.isLoaded
        sourceComponent: SplashScene { player: splashPlayer }
    }
}
