import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Media

// The now-playing tile: the player's song with play/pause and next, or a status row saying why
// there is none. It shows and forwards; the model reads the players and carries out the commands.
Item {
    id: root

    // "notConnected", "notRunning", "stopped" or "track".
    required property string state
    property string playerName: ""
    // The desktop-file id of the player's icon, "" for the pink note square.
    property string playerIcon: ""
    property string title: ""
    property string artist: ""
    property bool isPlaying: false
    // Functions, or null (the gallery's sample).
    property var refresh: null
    property var connect: null
    property var playPause: null
    property var next: null

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    function call(action: var) {
        if (typeof action === "function")
            action();
    }

    ProbeRefresh {
        interval: 5
        action: root.refresh
    }

    DockTile {
        id: tile

        fixedWidth: 230

        Loader {
            width: 206
            sourceComponent: root.state === "track" ? trackRow : statusRow
        }
    }

    Component {
        id: statusRow

        Item {
            width: 206
            implicitHeight: Math.max(status.implicitHeight, connectButton.visible ? connectButton.height : 0)
            height: implicitHeight

            Column {
                id: status

                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (connectButton.visible ? connectButton.width + 8 : 0)
                spacing: 3

                CardHeader {
                    symbol: "music.note"
                    title: "Now Playing"
                    tint: SystemColors.pink
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "headline"
                    width: parent.width
                    text: root.state === "notConnected" ? "Media players" : "Nothing playing"
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }

                TileCaption {
                    objectName: "caption"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.state === "notConnected" ? "Any MPRIS player"
                          : root.state === "stopped" ? root.playerName
                                                     : "Start a media player"
                }
            }

            ButtonBase {
                id: connectButton

                objectName: "connect"
                visible: root.state === "notConnected"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: connectLabel.implicitWidth + 24
                height: 26
                accessibleName: connectLabel.text
                onClicked: root.call(root.connect)

                PressStyle {
                    anchors.fill: parent
                    pressScale: 0.9
                    cornerRadius: 13
                    pressed: connectButton.pressed

                    Rectangle {
                        width: connectButton.width
                        height: 26
                        radius: 13
                        color: SystemColors.pink

                        Text {
                            id: connectLabel

                            // The button itself carries the text for a screen reader.
                            Accessible.ignored: true
                            anchors.centerIn: parent
                            text: "Connect"
                            color: "white"
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                }

                PanelToolTip {
                    shown: connectButton.hovered
                    text: "Asks every media player that speaks MPRIS (Spotify, VLC, Rhythmbox, a browser...) what it plays, and shows its song with play/pause and next"
                }
            }
        }
    }

    Component {
        id: trackRow

        Row {
            id: row

            width: 206
            spacing: 8

            HoverHandler {
                id: rowHover
            }

            PanelToolTip {
                objectName: "trackToolTip"
                shown: rowHover.hovered && !playButton.hovered && !nextButton.hovered
                text: root.title + "\n" + root.artist + " · " + root.playerName
            }

            PlayerIcon {
                anchors.verticalCenter: parent.verticalCenter
                desktopID: root.playerIcon
            }

            Column {
                width: 104
                spacing: 2
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    objectName: "title"
                    width: parent.width
                    // Titles and artists come from the player: plain text, never markup.
                    textFormat: Text.PlainText
                    text: root.title
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }

                TileCaption {
                    objectName: "artist"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.artist !== "" ? root.artist : root.playerName
                }
            }

            NowPlayingControl {
                id: playButton

                objectName: "playPause"
                anchors.verticalCenter: parent.verticalCenter
                symbol: root.isPlaying ? "pause.fill" : "play.fill"
                toolTip: root.isPlaying ? "Pause" : "Play"
                onClicked: root.call(root.playPause)
            }

            NowPlayingControl {
                id: nextButton

                objectName: "next"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "forward.fill"
                toolTip: "Next"
                onClicked: root.call(root.next)
            }
        }
    }
}
