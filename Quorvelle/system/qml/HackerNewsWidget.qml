import QtQuick
import Qt.labs.platform as Platform
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The top story of Hacker News with its points and host; a click opens it, the tile's menu its
// comments. Before a story is known it says it is loading, or what went wrong at the last fetch.
Item {
    id: root

    // HackerNewsModel's story map, undefined before the first story.
    property var story
    property bool isOffline: false
    // While offline, what went wrong, in the words every web client uses ("Offline", "Timed out").
    property string problem: ""
    // While offline, whether the model asks again by itself; an answer that is final is not.
    property bool triesAgain: false
    // Functions, or null (the gallery's sample): the model's refresh, and what opens an address.
    property var refresh: null
    // After a failure, what asks again at once when the tile shows; null in the gallery.
    property var tryAgain: null
    property var open: null

    readonly property bool hasStory: story !== undefined && story !== null
    // Made once: the header's orange.
    readonly property color tint: Qt.rgba(1.0, 0.4, 0.0, 1.0)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // The tile's context menu, in place of the bar entry's; none without a story.
    function openMenu(request: var): bool {
        if (!hasStory)
            return false;
        menu.show(request);
        return true;
    }

    ProbeRefresh {
        interval: 60
        action: root.refresh
        onIsActiveChanged: {
            if (isActive && root.tryAgain)
                root.tryAgain();
        }
    }

    PressStyle {
        width: frame.implicitWidth
        height: frame.implicitHeight
        pressScale: 0.95
        cornerRadius: 15
        pressed: area.pressed

        DockTile {
            id: frame

            fixedWidth: 240

            Column {
                width: 216
                spacing: 3
                clip: true

                CardHeader {
                    objectName: "header"
                    symbol: "newspaper.fill"
                    title: !root.hasStory ? "Hacker News" : root.isOffline ? root.story.offlineHeader : root.story.header
                    tint: root.tint
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "headline"
                    visible: !root.hasStory
                    text: root.isOffline ? root.problem : "Loading…"
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }

                TileCaption {
                    objectName: "caption"
                    visible: !root.hasStory
                    width: parent.width
                    text: root.isOffline && root.triesAgain ? "Tries again in a few minutes" : " "
                }

                // Titles come from the web: shown as text, never as markup.
                Text {
                    objectName: "title"
                    visible: root.hasStory
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.hasStory ? root.story.title : ""
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }

    ButtonBase {
        id: area

        objectName: "button"
        anchors.fill: parent
        // Without a story there is nothing to open: the tile reads as what it shows.
        accessibleName: root.hasStory ? "Open the story" : "Hacker News"
        hoverEnabled: true
        onClicked: {
            if (root.hasStory && typeof root.open === "function")
                root.open(root.story.link);
        }
    }

    PanelToolTip {
        objectName: "toolTip"
        shown: area.hovered
        text: root.hasStory ? root.story.help : "The top story on Hacker News"
    }

    // A real menu: the bar's window is too small to hold one drawn inside it.
    TileMenu {
        id: menu

        Platform.MenuItem {
            text: "Open the Comments"
            enabled: typeof root.open === "function"
            onTriggered: {
                if (root.hasStory)
                    root.open(root.story.comments);
            }
        }
    }
}
