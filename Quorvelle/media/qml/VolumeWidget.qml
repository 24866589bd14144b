import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The volume tile: the default output's name and level, a mute button, and a level bar that sets
// the volume where it is clicked (a slider to the keyboard and to a screen reader). It refreshes
// every 2 seconds while shown. The functions are null in the gallery, where the tile shows a fixed
// sample and asks for nothing.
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
                    activeFocusOnTab: true
                    focusRingRadius: 15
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
                        textFormat: Text.PlainText
                        text: DeviceFigures.volumeLevel(1)
                        font: level.font
                    }
                }

                Item {
                    id: levelBar

                    // The level in percent, as a screen reader's slider reads and sets it; a value
                    // it sets goes to the output, which answers with the level it took.
                    property real value: Math.round(root.volume * 100)
                    readonly property real minimumValue: 0
                    readonly property real maximumValue: 100
                    readonly property real stepSize: 5

                    // The output clamps; the shown level follows its answer, not the request.
                    function request(percent: real) {
                        if (typeof root.setVolume === "function")
                            root.setVolume(Math.max(0, Math.min(100, percent)) / 100);
                    }

                    objectName: "levelBar"
                    width: 128
                    height: 16
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Slider
                    Accessible.name: "Volume"
                    Accessible.onIncreaseAction: levelBar.request(levelBar.value + levelBar.stepSize)
                    Accessible.onDecreaseAction: levelBar.request(levelBar.value - levelBar.stepSize)
                    onValueChanged: {
                        if (value !== Math.round(root.volume * 100)) {
                            request(value);
                            value = Qt.binding(() => Math.round(root.volume * 100));
                        }
                    }

                    // The arrows step by 5 %, Page Up and Page Down by 10 %, Home and End go to the
                    // ends.
                    Keys.onPressed: event => {
                        const steps = {
                            [Qt.Key_Right]: 5, [Qt.Key_Up]: 5, [Qt.Key_Left]: -5, [Qt.Key_Down]: -5,
                            [Qt.Key_PageUp]: 10, [Qt.Key_PageDown]: -10
                        };
                        if (event.key in steps)
                            levelBar.request(levelBar.value + steps[event.key]);
                        else if (event.key === Qt.Key_Home)
                            levelBar.request(0);
                        else if (event.key === Qt.Key_End)
                            levelBar.request(100);
                        else
                            return;
                        event.accepted = true;
                    }

                    FocusRing {
                        cornerRadius: 3
                    }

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
