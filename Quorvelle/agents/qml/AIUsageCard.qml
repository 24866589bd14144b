import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Agents

// The body shared by the Claude usage and Codex limits tiles: a header, then either a large figure
// with its note on the same baseline above a meter, or a message (with a dim line below it). Its
// texts come from an AIUsageTile; the tooltip explains the figures.
Item {
    id: root

    required property AIUsageTile content
    required property string symbol
    required property color tint
    required property real tileWidth

    readonly property real innerWidth: tileWidth - 24

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "help"
        shown: hover.hovered
        text: root.content.help
    }

    DockTile {
        id: frame

        fixedWidth: root.tileWidth

        Column {
            width: root.innerWidth
            spacing: 3

            CardHeader {
                objectName: "header"
                symbol: root.symbol
                title: root.content.title
                tint: root.tint
            }

            Row {
                visible: root.content.kind !== "empty"
                // Percentages stand further from their note than a token count.
                spacing: root.content.kind === "tokens" ? 3 : 6

                Text {
                    id: figure
                    textFormat: Text.PlainText

                    objectName: "figure"
                    // An absurd share from another tool's file is cut, not drawn past the tile.
                    width: Math.min(implicitWidth, root.innerWidth)
                    elide: Text.ElideRight
                    text: root.content.figure
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "figureNote"
                    anchors.baseline: figure.baseline
                    text: root.content.figureNote
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                }
            }

            Meter {
                objectName: "meter"
                visible: root.content.kind !== "empty"
                width: root.innerWidth
                fraction: root.content.fraction
                tint: root.content.isAlert ? SystemColors.red : root.tint
            }

            Text {
                textFormat: Text.PlainText
                objectName: "message"
                visible: root.content.kind === "empty"
                // "No use this week" is wider than the Codex tile in some fonts: it shrinks to fit.
                width: root.innerWidth
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                text: root.content.message
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                maximumLineCount: 1
                wrapMode: Text.NoWrap
            }

            TileCaption {
                objectName: "footnote"
                visible: root.content.kind === "empty" && text !== ""
                width: root.innerWidth
                text: root.content.footnote
            }
        }
    }
}
