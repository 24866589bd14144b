pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Tools

// Characters, words and lines of the clip text, grouped as the locale writes numbers; a click
// copies the three counts in plain decimal.
Item {
    id: root

    // The clip text, or undefined.
    property var text
    // Copies a text (and says so); null copies nothing.
    property var copy: null
    required property ClipTextOutcomes outcomes

    readonly property var shown: work.figures
    // Before a long clip's first count there is nothing to show but that it is coming.
    readonly property string missing: work.working ? "…" : "0"

    implicitWidth: press.implicitWidth
    implicitHeight: press.implicitHeight

    function ownsPress(x: real, y: real): bool {
        return true;
    }

    ClipTextOutcome {
        id: work

        outcomes: root.outcomes
        text: root.text
        tool: "counter"
    }

    PressStyle {
        id: press

        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            fixedWidth: 160

            Column {
                width: 136
                spacing: 3

                CardHeader {
                    objectName: "header"
                    symbol: "textformat.123"
                    title: work.hasText ? "Counter" : "Counter · no text"
                    tint: SystemColors.indigo
                }

                Row {
                    Repeater {
                        model: [
                            { key: "characters", label: "chars" },
                            { key: "words", label: "words" },
                            { key: "lines", label: "lines" }
                        ]

                        Column {
                            id: tally

                            required property var modelData

                            width: 45
                            anchors.verticalCenter: parent.verticalCenter

                            Text {
                                textFormat: Text.PlainText
                                objectName: tally.modelData.key
                                width: parent.width
                                height: 19
                                text: root.shown[tally.modelData.key] ?? root.missing
                                color: "white"
                                font.pixelSize: 15
                                // The font's digits are all of one width, so counts do not jiggle.
                                font.weight: Font.DemiBold
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 11
                                maximumLineCount: 1
                                wrapMode: Text.NoWrap
                                verticalAlignment: Text.AlignVCenter
                            }

                            Text {
                                textFormat: Text.PlainText
                                text: tally.modelData.label
                                color: Qt.rgba(1, 1, 1, 0.55)
                                font.pixelSize: 8
                                font.bold: true
                            }
                        }
                    }
                }
            }
        }
    }

    ButtonBase {
        id: area

        anchors.fill: press
        accessibleName: "Copy the counts"
        hoverEnabled: true
        onClicked: {
            const summary = work.result();
            if (summary !== undefined && root.copy)
                root.copy(summary);
        }
    }

    PanelToolTip {
        objectName: "toolTip"
        shown: area.hovered
        text: "Counts for the text on the clipboard. Click to copy them."
    }
}
