import QtQuick
import Qt.labs.platform as Platform
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Weather

// The air at the place: the index on the chosen scale, its level and a band with a marker. The
// scale is one user default shared by every air quality tile, chosen from the tile's menu.
Item {
    id: root

    // {us, european, pm25} or undefined before the first figures.
    property var quality
    // Asks the model for figures; it decides whether one is due. None in the gallery.
    property var refresh: null
    property string scaleName: "us"
    // Why no figures came, while none have.
    property string problem: ""

    signal scaleChosen(string scale)

    readonly property var figures: WeatherTileFigures.airQuality(quality, scaleName, problem)
    readonly property color tint: figures.tint === "darkRed" ? Qt.rgba(0.55, 0.12, 0.22, 1)
                                                             : SystemColors.named(figures.tint)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // The tile's context menu, in place of the bar entry's.
    function openMenu(request: var): bool {
        menu.show(request);
        return true;
    }

    ProbeRefresh {
        interval: 600
        action: root.refresh
    }

    DockTile {
        id: frame

        fixedWidth: 140

        Column {
            width: 116
            spacing: 3

            CardHeader {
                objectName: "header"
                symbol: "aqi.medium"
                title: root.figures.title
                tint: root.tint
            }

            Row {
                spacing: 4

                Text {
                    id: value
                    textFormat: Text.PlainText

                    objectName: "value"
                    text: root.figures.value
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "label"
                    anchors.baseline: value.baseline
                    text: root.figures.label
                    color: root.figures.hasReading ? root.tint : SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                }
            }

            BandBar {
                objectName: "band"
                width: 116
                colors: [SystemColors.green, SystemColors.yellow, SystemColors.orange, SystemColors.red,
                    SystemColors.purple, Qt.rgba(0.55, 0.12, 0.22, 1)]
                position: root.figures.position
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered
        text: WeatherTileFigures.airQualityHelp(root.scaleName)
    }

    TileMenu {
        id: menu

        Platform.MenuItem {
            text: "Index"
            enabled: false
        }
        Platform.MenuItem {
            objectName: "scale-us"
            text: "US AQI"
            checkable: true
            checked: root.scaleName !== "european"
            onTriggered: root.scaleChosen("us")
        }
        Platform.MenuItem {
            objectName: "scale-european"
            text: "European AQI"
            checkable: true
            checked: root.scaleName === "european"
            onTriggered: root.scaleChosen("european")
        }
    }
}
