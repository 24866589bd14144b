import QtQuick
import Quorvelle

// A value tile: a header, the value (with its unit beside it, on the same baseline, when there is
// one) and a dim caption, in a tile `tileWidth` points wide.
//     StatTile { symbol: "cube.fill"; title: "GPU"; tint: SystemColors.gray; value: "Unavailable"; caption: "No GPU statistics"; tileWidth: 150 }
Item {
    id: root

    required property string symbol
    required property string title
    property color tint: "white"
    required property string value
    // Empty for none.
    property string unit: ""
    property string caption: ""
    required property real tileWidth

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    DockTile {
        id: frame

        fixedWidth: root.tileWidth

        Column {
            width: frame.fixedWidth - 24
            spacing: 3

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
                    // Values may carry names from outside (a device's): never read as markup.
                    textFormat: Text.PlainText
                    text: root.value
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }

                Text {
                    objectName: "unit"
                    visible: root.unit !== ""
                    anchors.baseline: valueText.baseline
                    text: root.unit
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    maximumLineCount: 1
                }
            }

            TileCaption {
                objectName: "caption"
                width: parent.width
                textFormat: Text.PlainText
                text: root.caption
            }
        }
    }
}
