import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Buddy

// Buddy's tile on the bar: the character at 58 points in a 64-point tile, the smiling symbol without its
// animation, or the unbound preview in the gallery. Hovering it counts as the user's attention
// (Buddy may wave); a click asks for Buddy's notes. The tile tells Buddy where it is and whether it
// is live on screen, which is all that lets Buddy's animation run.
BarTile {
    id: root

    required property Buddy buddy
    property bool isPreview: false

    signal action()

    readonly property bool isActive: WidgetEnvironment.widgetsActive
    // Only the bar's own tile drives Buddy; a preview leaves it alone.
    readonly property bool drivesBuddy: !isPreview && buddy.player !== null

    implicitWidth: 64
    implicitHeight: 56

    function tellShown() {
        if (drivesBuddy)
            buddy.setShown(isActive);
    }

    onIsActiveChanged: tellShown()
    Component.onCompleted: tellShown()

    PressStyle {
        anchors.fill: parent
        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            fixedWidth: 64

            Loader {
                sourceComponent: root.isPreview ? preview : root.buddy.player ? character : fallback
            }
        }
    }

    Component {
        id: preview

        BuddyPreview { }
    }
    Component {
        id: character

        AnimationView {
            id: view

            objectName: "character"
            width: 58
            height: 58
            player: root.buddy.player
            Component.onCompleted: root.buddy.setAnchor(view)
            Component.onDestruction: root.buddy.releaseAnchor(view)
        }
    }
    Component {
        id: fallback

        Symbol {
            objectName: "fallback"
            name: "face.smiling"
            size: 22
            color: "white"
        }
    }

    ButtonBase {
        id: area

        objectName: "tileArea"
        anchors.fill: parent
        // The character is a picture: a screen reader finds the tile by this name and opens the
        // notes as a click does.
        accessibleName: "Buddy"
        Accessible.description: "Click for Buddy's notes and Ask Buddy."
        onHoveredChanged: {
            if (hovered && !root.isPreview)
                root.buddy.noteInteraction();
        }
        onClicked: root.action()

        PanelToolTip {
            objectName: "tileToolTip"
            area: area.mouseArea
            // Where the tooltip must wrap, Ask Buddy's name stays on one line.
            text: root.isPreview ? "" : "Buddy. Click for Buddy's notes and Ask\u00a0Buddy."
        }
    }
}
