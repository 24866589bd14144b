import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Tools

// The colour written on the clipboard (hex, rgb() or hsl()) in the chosen notation, with its
// swatch; a click copies it, the mode button picks the notation.
Item {
    id: root

    // The clip text, or undefined.
    property var text
    // Copies a text (and says so); null copies nothing.
    property var copy: null
    // The stored mode, as stored: 0 HEX, 1 RGB, 2 HSL; others are clamped.
    property int mode: 0
    required property ClipTextOutcomes outcomes

    signal modeChosen(int index)

    readonly property list<string> modeNames: ["HEX", "RGB", "HSL"]
    readonly property int effectiveMode: Math.min(Math.max(mode, 0), 2)
    readonly property var shown: work.figures
    readonly property bool hasColor: shown.hasColor === true

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    function ownsPress(x: real, y: real): bool {
        return true;
    }

    function openMenu(request: var): bool {
        if (!modeButton.hovered)
            return false;
        modeButton.openMenu();
        return true;
    }

    ClipTextOutcome {
        id: work

        outcomes: root.outcomes
        text: root.text
        tool: "color"
        mode: root.effectiveMode
    }

    DockTile {
        id: tile

        fixedWidth: 180

        Row {
            spacing: 6

            PressStyle {
                anchors.verticalCenter: parent.verticalCenter
                width: label.implicitWidth
                height: label.implicitHeight
                pressed: area.pressed
                pressScale: 0.95

                Row {
                    id: label

                    spacing: 8

                    Rectangle {
                        objectName: "swatch"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        radius: 12
                        color: root.hasColor ? Qt.rgba(root.shown.red / 255, root.shown.green / 255, root.shown.blue / 255, 1)
                                             : Qt.rgba(1, 1, 1, 0.1)

                        // The stroke inside the circle's edge.
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: "transparent"
                            border.color: Qt.rgba(1, 1, 1, 0.2)
                            border.width: 1
                        }
                    }

                    Column {
                        width: 84
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3

                        CardHeader {
                            symbol: "paintpalette.fill"
                            title: "Color"
                            tint: SystemColors.pink
                        }

                        Text {
                            objectName: "result"
                            width: parent.width
                            height: 14
                            textFormat: Text.PlainText
                            text: root.hasColor ? root.shown.text : work.working ? "…" : "No colour"
                            color: "white"
                            font.pixelSize: 11
                            font.bold: true
                            font.family: root.hasColor ? "monospace" : Qt.application.font.family
                            fontSizeMode: Text.HorizontalFit
                            // Down to 75 % of its size.
                            minimumPixelSize: 8
                            maximumLineCount: 1
                            wrapMode: Text.NoWrap
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                        }

                        TileCaption {
                            objectName: "caption"
                            width: parent.width
                            text: root.hasColor ? "Click to copy" : "Copy a hex or rgb()"
                        }
                    }
                }

                ButtonBase {
                    id: area

                    anchors.fill: parent
                    accessibleName: "Copy the colour"
                    hoverEnabled: false
                    onClicked: {
                        const result = work.result();
                        if (result !== undefined && root.copy)
                            root.copy(result);
                    }
                }
            }

            ModeButton {
                id: modeButton

                anchors.verticalCenter: parent.verticalCenter
                label: root.modeNames[root.effectiveMode]
                modes: root.modeNames
                selection: root.mode
                onChosen: index => root.modeChosen(index)
            }
        }
    }
}
