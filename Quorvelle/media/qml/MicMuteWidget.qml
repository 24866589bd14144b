import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The microphone tile: live or muted at a glance, one click to flip it. The whole tile is the
// button; it is disabled without a device or without a way to mute it.
Item {
    id: root

    required property bool hasDevice
    required property bool isMuted
    required property string deviceName
    required property bool canMute
    // Functions, or null (the gallery's sample).
    property var refresh: null
    property var toggle: null

    readonly property bool canPress: hasDevice && canMute
    readonly property string toolTipText: hasDevice && !canMute ? "This microphone has no mute control"
                                          : isMuted ? "Click to unmute the microphone"
                                                    : "Click to mute the microphone"

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 2
        action: root.refresh
    }

    PressStyle {
        id: press

        width: tile.implicitWidth
        height: tile.implicitHeight
        pressScale: 0.95
        cornerRadius: 15
        pressed: area.pressed && root.canPress

        DockTile {
            id: tile

            fixedWidth: 196

            Row {
                spacing: 10

                Rectangle {
                    objectName: "circle"
                    width: 32
                    height: 32
                    radius: 16
                    anchors.verticalCenter: parent.verticalCenter
                    color: !root.hasDevice ? Qt.rgba(0.596, 0.596, 0.616, 0.40)
                           : root.isMuted ? SystemColors.red
                                          : Qt.rgba(0.188, 0.820, 0.345, 0.85)

                    Symbol {
                        objectName: "symbol"
                        anchors.centerIn: parent
                        name: root.isMuted ? "mic.slash.fill" : "mic.fill"
                        size: 13
                        color: "white"
                        font.bold: true
                    }
                }

                Column {
                    width: 130
                    spacing: 2
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        textFormat: Text.PlainText
                        objectName: "headline"
                        width: parent.width
                        text: !root.hasDevice ? "No microphone" : root.isMuted ? "Muted" : "Live"
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }

                    TileCaption {
                        objectName: "caption"
                        width: parent.width
                        // A device's name comes from the sound server: shown as it is, never as markup.
                        textFormat: Text.PlainText
                        text: root.hasDevice ? root.deviceName : "Connect one to use it"
                    }
                }
            }
        }
    }

    // A toggle for a screen reader: on while the microphone is muted.
    ButtonBase {
        id: area

        objectName: "button"
        anchors.fill: parent
        enabled: root.canPress
        accessibleName: root.isMuted ? "Unmute microphone" : "Mute microphone"
        Accessible.description: root.toolTipText
        Accessible.checkable: true
        Accessible.checked: root.isMuted
        onClicked: {
            if (typeof root.toggle === "function")
                root.toggle();
        }
    }

    // Outside the disabled area, so a device without a mute control still explains itself.
    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "toolTip"
        shown: hover.hovered
        text: root.toolTipText
    }
}
