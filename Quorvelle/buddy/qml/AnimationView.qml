import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Buddy

// Puts Buddy's AnimationPlayer on screen: his scene, filling this item. The scene reads the
// player's clock and inputs only, so it moves exactly as fast as it plays. The weather symbol and
// the water splash draw their own scenes beside their players, in their rooms.
//     AnimationView { player: buddy.player; width: 58; height: 58 }
Item {
    id: root

    required property AnimationPlayer player

    Loader {
        anchors.fill: parent
        active: root.player.isLoaded && root.player.artboard === "Buddy"
        sourceComponent: BuddyScene { player: root.player }
    }
}
