import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// How warm the machine runs: the level's word, a four-step meter and a line on what it means;
// the gray "Unavailable" tile when the machine has no thermal zone to judge by.
Item {
    id: root

    // A level 0…3 to show; -1 (the bar's and the gallery's) reads the machine's own.
    property int level: -1
    // The machine's level, read every 10 seconds while widgets are live; null in tests that give
    // a level.
    property Sampler thermal: null
    property var refresh: null

    readonly property bool hasLevel: level >= 0 || (thermal !== null && thermal.hasValue && !thermal.isUnavailable)
    readonly property var figures: LiveFigures.thermal(level >= 0 ? level : (thermal && thermal.hasValue ? thermal.value : 0))
    readonly property color tint: SystemColors.named(figures.tint)

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 10
        action: root.level >= 0 ? null : root.refresh
    }

    Loader {
        id: tile

        sourceComponent: root.hasLevel ? meter : unavailable
    }

    Component {
        id: meter

        DockTile {
            fixedWidth: 124

            Column {
                width: 100
                spacing: 3

                CardHeader {
                    objectName: "header"
                    symbol: root.figures.raw === 0 ? "thermometer.medium" : "thermometer.high"
                    title: "Thermal"
                    tint: root.tint
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "label"
                    text: root.figures.label
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                }

                Row {
                    objectName: "meter"
                    width: parent.width
                    spacing: 2

                    Repeater {
                        model: 4

                        Rectangle {
                            required property int index

                            objectName: "step"
                            width: (parent.width - 3 * 2) / 4
                            height: 4
                            radius: 2
                            color: index <= root.figures.raw ? root.tint : Qt.rgba(1, 1, 1, 0.12)
                        }
                    }
                }

                TileCaption {
                    objectName: "detail"
                    width: parent.width
                    text: root.figures.detail
                }
            }
        }
    }

    Component {
        id: unavailable

        StatTile {
            symbol: "thermometer.medium"
            title: "Thermal"
            tint: SystemColors.gray
            // Before the first reading there is nothing to say yet.
            value: root.thermal && root.thermal.isUnavailable ? "Unavailable" : "—"
            caption: root.thermal && root.thermal.isUnavailable ? "No thermal zones" : ""
            tileWidth: 124
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "tileToolTip"
        shown: hover.hovered
        text: "The thermal state Linux reports. From Serious on, Linux slows the processor down to cool the computer."
    }
}
