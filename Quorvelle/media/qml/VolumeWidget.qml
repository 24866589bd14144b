import QtQuick
import Quorvelle

// The volume tile: the default output's name and level, a mute button, and a level bar that sets
// the volume where it is clicked. It refreshes every 2 seconds while shown. The functions are null
// in the gallery, where the tile shows a fixed sample and asks for nothing.
BarTile {
    id: root

    required property real volume
    required property bool isMuted
    required property string deviceName
    required property bool hasVolume
    property var refresh: null
    // setVolume(value): the output clamps it to 0…1. setMuted(flag).
    property var setVolume: null
    property var setMuted: null

    readonly property bool isSilent: isMuted || volume === 0
    readonly property string levelText: hasVolume ? DeviceFigures.volumeLevel(volume) : "—"

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 2
        action: root.refresh
    }

    DockTile {
        id: tile

        fixedWidth: 196

        Row {
            spacing: 10

            Item {
                width: 30
                height: 30
                anchors.verticalCenter: parent.verticalCenter

                PressStyle {
                    anchors.fill: parent
                    pressed: muteArea.pressed
                    pressScale: 0.9
                    cornerRadius: 15

                    Rectangle {
                        width: 30
                        height: 30
                        radius: 15
                        color: Qt.rgba(1, 1, 1, 0.12)

                        Symbol {
                            objectName: "muteSymbol"
                            anchors.centerIn: parent
                            name: root.isSilent ? "speaker.slash.fill" : "speaker.wave.2.fill"
                            size: 12
                            font.weight: Font.DemiBold
                            color: root.isMuted ? SystemColors.red : "white"
                        }
                    }
                }

                ButtonBase {
                    id: muteArea

                    objectName: "muteButton"
                    anchors.fill: parent
                    accessibleName: "Mute sound"
                    Accessible.checkable: true
                    Accessible.checked: root.isMuted
                    hoverEnabled: true
                    onClicked: {
                        if (typeof root.setMuted === "function")
                            root.setMuted(!root.isMuted);
                    }
                }

                PanelToolTip {
                    objectName: "muteToolTip"
                    shown: muteArea.hovered
                    text: root.isMuted ? "Unmute" : "Mute"
                }
            }

            Column {
                width: 128
                spacing: 5
                anchors.verticalCenter: parent.verticalCenter

                Item {
                    width: parent.width
                    height: Math.max(nameText.implicitHeight, level.implicitHeight)

                    Text {
                        id: nameText

                        objectName: "deviceName"
                        anchors.left: parent.left
                        anchors.right: level.left
                        anchors.rightMargin: 4
                        // The sound server names the device: shown as it is, never as markup.
                        textFormat: Text.PlainText
                        text: root.deviceName
                        color: "white"
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }

                    Text {
                        id: level
                        textFormat: Text.PlainText

                        objectName: "level"
                        anchors.right: parent.right
                        // As wide as the widest level, so the name does not shift as digits change.
                        width: Math.max(implicitWidth, widest.implicitWidth)
                        horizontalAlignment: Text.AlignRight
                        text: root.levelText
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                    }

                    Text {
                        id: widest

                        visible: false
                        text: "100%"
                        font: level.font
                    }
                }

                Item {
                    objectName: "levelBar"
                    width: 128
                    height: 16

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 128
                        height: 6
                        radius: 3
                        color: Qt.rgba(1, 1, 1, 0.14)

                        Rectangle {
                            objectName: "levelFill"
                            width: Math.max(root.volume * 128, 6)
                            height: 6
                            radius: 3
                            color: root.isMuted ? Qt.rgba(1, 1, 1, 0.35) : "white"
                        }
                    }

                    MouseArea {
                        id: barArea

                        objectName: "levelArea"
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: mouse => {
                            if (typeof root.setVolume === "function")
                                root.setVolume(mouse.x / 128);
                        }
                    }

                    PanelToolTip {
                        shown: barArea.containsMouse
                        text: "Click to set the volume"
                    }
                }
            }
        }
    }
}
