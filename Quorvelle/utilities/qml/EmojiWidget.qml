pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The emoji tile: eight emoji, each copied by a click, and "+" for the desktop's character
// picker, disabled where none is installed. The functions are null in the gallery.
BarTile {
    id: root

    required property list<string> emoji
    required property bool canOpenPicker
    // copy(index), openPicker().
    property var copy: null
    property var openPicker: null

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    DockTile {
        id: tile

        fixedWidth: 150

        Row {
            spacing: 4

            Grid {
                objectName: "grid"
                columns: 4
                columnSpacing: 2
                rowSpacing: 2
                anchors.verticalCenter: parent.verticalCenter

                Repeater {
                    model: root.emoji

                    ButtonBase {
                        id: cell

                        required property string modelData
                        required property int index

                        objectName: "emoji" + index
                        width: 22
                        height: 22
                        // The character itself, which a screen reader names.
                        accessibleName: cell.modelData
                        onClicked: {
                            if (typeof root.copy === "function")
                                root.copy(cell.index);
                        }

                        PressStyle {
                            anchors.fill: parent
                            pressed: cell.pressed
                            pressScale: 0.9

                            Text {
                                width: 22
                                height: 22
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                textFormat: Text.PlainText
                                text: cell.modelData
                                // The colour emoji font first: a text font's glyph (the heart's)
                                // would otherwise win the fallback.
                                font.family: "Noto Color Emoji"
                                font.pixelSize: 16
                                color: "white"
                            }
                        }

                    }
                }
            }

            Item {
                width: 24
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                opacity: root.canOpenPicker ? 1 : 0.4

                PressStyle {
                    anchors.fill: parent
                    pressed: plusArea.pressed
                    pressScale: 0.9
                    cornerRadius: 8

                    Rectangle {
                        width: 24
                        height: 44
                        radius: 8
                        color: Qt.rgba(1, 1, 1, 0.10)

                        Symbol {
                            anchors.centerIn: parent
                            name: "plus"
                            size: 11
                            font.weight: Font.Bold
                            color: "white"
                        }
                    }
                }

                ButtonBase {
                    id: plusArea

                    objectName: "plus"
                    anchors.fill: parent
                    enabled: root.canOpenPicker
                    hoverEnabled: false
                    accessibleName: "All emoji and symbols"
                    onClicked: {
                        if (typeof root.openPicker === "function")
                            root.openPicker();
                    }
                }

                // Outside the disabled area, so a missing picker still explains itself.
                HoverHandler {
                    id: plusHover
                }

                PanelToolTip {
                    objectName: "plusToolTip"
                    shown: plusHover.hovered
                    text: root.canOpenPicker ? "All emoji and symbols"
                                             : "All emoji and symbols: no character picker is installed"
                }
            }
        }
    }
}
