import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Tools

// A text tool's tile (JSON, Base64, hash, case, link): what the tool's current mode makes of the
// clip text, copied on a click, and the button that steps through the modes. Clip texts and their
// results are shown as plain text, never as markup.
Item {
    id: root

    // The tool's raw value ("json") or its bar kind ("jsonFormatter").
    required property string tool
    // The clip text, or undefined.
    property var text
    // A preview of the result rather than the short hint (the hash tool always shows its digest).
    property bool showsPreview: true
    // The stored mode, as stored; the tile clamps it.
    property int mode: 0
    // Copies a text (and says so); null copies nothing.
    property var copy: null
    required property ClipTextOutcomes outcomes

    // The mode button chose a mode to store.
    signal modeChosen(int index)

    readonly property var figures: ToolTileFigures.textTool(tool, mode)
    readonly property var shown: work.figures
    readonly property bool hasText: work.hasText
    readonly property bool hasResult: work.hasResult
    // A worker has the outcome of this clip and mode; until it is in there is nothing to copy.
    readonly property bool isWaiting: hasText && shown.note === undefined
    readonly property bool showsResultPreview: hasResult && (showsPreview || figures.tool === "hash")
    readonly property string toolTipText: hasResult ? "Copy the result" : figures.titleWord

    objectName: "textTool"
    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    // The whole tile takes its clicks, even those that copy nothing.
    function ownsPress(x: real, y: real): bool {
        return true;
    }

    // A right-click on the mode button shows the modes; elsewhere the bar's own menu.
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
        tool: root.figures.tool
        mode: root.figures.mode
    }

    DockTile {
        id: tile

        fixedWidth: 160

        Row {
            spacing: 6

            PressStyle {
                id: main

                anchors.verticalCenter: parent.verticalCenter
                width: 96
                height: lines.implicitHeight
                pressed: area.pressed
                pressScale: 0.95

                Column {
                    id: lines

                    width: 96
                    spacing: 3

                    CardHeader {
                        objectName: "header"
                        // The tile's button reads the title, and the lines below as its description.
                        readsTitle: false
                        symbol: root.figures.symbol
                        title: root.figures.title
                        tint: SystemColors.named(root.figures.tint)
                    }

                    Text {
                        id: headline

                        objectName: "headline"
                        Accessible.ignored: true
                        width: parent.width
                        textFormat: Text.PlainText
                        text: !root.hasText ? "Copy text"
                            : root.isWaiting ? "…"
                            : root.showsResultPreview ? root.shown.preview ?? "" : root.shown.note ?? ""
                        color: "white"
                        font.pixelSize: root.showsResultPreview ? 11 : 12
                        font.bold: true
                        font.family: root.showsResultPreview ? "monospace" : Qt.application.font.family
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        wrapMode: Text.NoWrap
                    }

                    TileCaption {
                        id: caption

                        objectName: "caption"
                        Accessible.ignored: true
                        width: parent.width
                        textFormat: Text.PlainText
                        text: !root.hasText ? "Then click to convert"
                            : root.isWaiting ? "Working…"
                            : root.showsResultPreview ? root.shown.note ?? ""
                            : root.hasResult ? "Click to copy" : "Copy other text"
                    }
                }

                ButtonBase {
                    id: area

                    objectName: "mainButton"
                    anchors.fill: parent
                    accessibleName: root.toolTipText
                    Accessible.description: root.figures.title + ": " + headline.text + ". " + caption.text
                    hoverEnabled: false
                    onClicked: {
                        const result = work.result();
                        if (result !== undefined && root.copy)
                            root.copy(result);
                    }
                }

                HoverHandler {
                    id: mainHover
                }

                PanelToolTip {
                    shown: mainHover.hovered
                    text: root.toolTipText
                }
            }

            ModeButton {
                id: modeButton

                anchors.verticalCenter: parent.verticalCenter
                label: root.figures.shortLabel
                modes: root.figures.modes
                selection: root.mode
                onChosen: index => root.modeChosen(index)
            }
        }
    }
}
