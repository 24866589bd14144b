import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The keep-awake tile: a hot cup while the computer is kept awake, a saucer while it may sleep; a
// click switches. `toggle` is null in the gallery, where the tile only shows itself.
BarTile {
    id: root

    required property bool isOn
    property var toggle: null

    implicitWidth: press.implicitWidth
    implicitHeight: press.implicitHeight

    PressStyle {
        id: press

        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            fixedWidth: 64

            Column {
                spacing: 4

                Symbol {
                    id: symbol

                    objectName: "symbol"
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: root.isOn ? "cup.and.heat.waves.fill" : "cup.and.saucer"
                    size: 19
                    font.weight: Font.DemiBold
                    color: root.isOn ? SystemColors.yellow : Qt.rgba(1, 1, 1, 0.70)

                    Behavior on color {
                        ColorAnimation { duration: 220; easing.type: Easing.OutCubic }
                    }
                    // The new symbol springs in where the old one was.
                    Behavior on name {
                        SequentialAnimation {
                            PropertyAction { target: symbol; property: "scale"; value: 0.6 }
                            PropertyAction { target: symbol; property: "name" }
                            SpringAnimation {
                                target: symbol
                                property: "scale"
                                to: 1
                                spring: Motion.quick.spring
                                damping: Motion.quick.damping
                                epsilon: Motion.quick.epsilon
                            }
                        }
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "title"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.isOn ? "Awake" : "Can sleep"
                    color: SystemColors.secondaryText
                    font.pixelSize: 8
                    font.weight: Font.Bold
                }
            }
        }
    }

    ButtonBase {
        id: area

        objectName: "button"
        anchors.fill: parent
        accessibleName: "Keep awake"
        Accessible.checkable: true
        Accessible.checked: root.isOn
        onClicked: {
            if (typeof root.toggle === "function")
                root.toggle();
        }
    }

    PanelToolTip {
        objectName: "toolTip"
        shown: area.hovered
        text: root.isOn ? "The computer stays awake. Click to let it sleep."
                        : "Click to keep the computer and its display awake."
    }
}
