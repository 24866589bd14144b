import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Weather

// How warm it feels beside how warm it is, with humidity and dew point; orange when it feels
// warmer by more than a degree.
Item {
    id: root

    // Undefined when missing.
    property var apparent
    property var actual
    property var humidity
    property var dewPoint

    readonly property var figures: WeatherTileFigures.feelsLike(apparent, actual, humidity, dewPoint)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    DockTile {
        id: frame

        fixedWidth: 148

        Column {
            width: 124
            spacing: 3

            CardHeader {
                objectName: "header"
                symbol: "thermometer.medium"
                title: "Feels Like"
                tint: root.figures.isWarmer ? SystemColors.orange : SystemColors.cyan
            }

            Row {
                spacing: 4

                Text {
                    id: apparentText
                    textFormat: Text.PlainText

                    objectName: "apparent"
                    text: root.figures.apparent
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "actual"
                    visible: text !== ""
                    anchors.baseline: apparentText.baseline
                    text: root.figures.actual
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                }
            }

            TileCaption {
                objectName: "detail"
                width: parent.width
                text: root.figures.detail
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered
        text: "The apparent temperature: air temperature with wind, humidity and sun"
    }
}
