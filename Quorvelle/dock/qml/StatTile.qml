import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// A value tile: a header, the value (with its unit beside it, on the same baseline, when there is
// one) and a dim caption, in a tile `tileWidth` points wide. A value with a unit is the tile's
// figure, 17 points; one without (a name, a state) is 13. Texts too long are cut on their line: the
// tile keeps its size whatever it is given.
//     StatTile { symbol: "cube.fill"; title: "GPU"; tint: SystemColors.gray; value: "Unavailable"; caption: "No GPU statistics"; tileWidth: 150 }
Item {
    id: root

    required property string symbol
    required property string title
    property color tint: "white"
    required property string value
    // The value written shorter (fewer digits), most precise first: the first that fits is shown
    // where the value itself does not, so a figure loses digits before it is cut.
    property var shorterValues: []
    // Empty for none, unless `hasUnit` says the tile has a unit that is empty (a calculator's).
    property string unit: ""
    property bool hasUnit: unit !== ""
    property string caption: ""
    // The caption written shorter, most complete first: the first that fits is shown where the
    // caption does not, so what matters in it (an outcome's status) is never what is cut.
    property var shorterCaptions: []
    required property real tileWidth

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    DockTile {
        id: frame

        fixedWidth: root.tileWidth

        Column {
            id: column

            width: Math.max(0, frame.fixedWidth - 24)
            spacing: 3
            // A header title too long for the tile (a folder's name) stays inside it.
            clip: true

            CardHeader {
                objectName: "header"
                symbol: root.symbol
                title: root.title
                tint: root.tint
            }

            Row {
                spacing: 3

                Text {
                    id: valueText

                    objectName: "value"
                    width: Math.min(implicitWidth, Math.max(0, column.width - (unitText.visible ? unitText.width + 3 : 0)))
                    // Values may carry names from outside (a device's, a branch's): never markup.
                    textFormat: Text.PlainText
                    text: {
                        const room = Math.max(0, column.width - (unitText.visible ? unitText.width + 3 : 0));
                        const choices = [root.value].concat(root.shorterValues ?? []);
                        for (const choice of choices) {
                            if (valueMetrics.advanceWidth(choice) <= room)
                                return choice;
                        }
                        return choices[choices.length - 1];
                    }
                    color: "white"
                    // The system font's digits are all of one width, so a changing figure does
                    // not jitter.
                    font.pixelSize: root.hasUnit ? 17 : 13
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight

                    FontMetrics {
                        id: valueMetrics

                        font: valueText.font
                    }
                }

                Text {
                    id: unitText

                    objectName: "unit"
                    visible: root.hasUnit
                    anchors.baseline: valueText.baseline
                    textFormat: Text.PlainText
                    text: root.unit
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                }
            }

            TileCaption {
                id: captionText

                objectName: "caption"
                width: parent.width
                textFormat: Text.PlainText
                text: {
                    const choices = [root.caption].concat(root.shorterCaptions ?? []);
                    for (const choice of choices) {
                        if (captionMetrics.advanceWidth(choice) <= width)
                            return choice;
                    }
                    return choices[choices.length - 1];
                }

                FontMetrics {
                    id: captionMetrics

                    font: captionText.font
                }
            }
        }
    }
}
