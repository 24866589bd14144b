import QtQuick
import Quorvelle

// Puts an AnimationPlayer on screen: the scene drawn for its artboard, filling this item. The
// scenes read the player's clock and inputs only, so they move exactly as fast as it plays.
//     AnimationView { player: buddy.player; width: 58; height: 58 }
Item {
    id: root

    required property AnimationPlayer player

    Loader {
        anchors.fill: parent
        active: root.player.isLoaded
        sourceComponent: {
            switch (root.player.artboard) {
            case "Buddy":
                return buddyScene;
            case "Weather":
                return weatherScene;
            case "Splash":
                return splashScene;
            default:
                return null;
            }
        }
    }

    Component { id: buddyScene; BuddyScene { player: root.player } }
    Component { id: weatherScene; WeatherScene { player: root.player } }
    Component { id: splashScene; SplashScene { player: root.player } }
}
