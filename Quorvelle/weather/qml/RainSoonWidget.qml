import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Weather

// Rain in the next two hours: the outlook's words beside eight quarter-hour bars. Drawn again each
// minute, so the outlook moves on with the clock between forecasts.
Item {
    id: root

    // {start, millimeters} and {start, percent} each, as the weather model has them.
    property var slots: []
    property var chances: []

    readonly property var figures: WeatherTileFigures.rain(slots, chances, timeline.date)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        id: timeline

        interval: 60
    }

    DockTile {
        id: frame

        fixedWidth: 176

        Row {
            spacing: 8

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: 92
                spacing: 1

                CardHeader {
                    objectName: "header"
                    symbol: root.figures.isWet ? "cloud.rain.fill" : "cloud.fill"
                    title: "Rain Soon"
                    tint: SystemColors.blue
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "title"
                    width: parent.width
                    text: root.figures.title
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                }

                TileCaption {
                    objectName: "detail"
                    width: parent.width
                    text: root.figures.detail
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: 62
                spacing: 2

                Row {
                    objectName: "bars"
                    height: 24
                    spacing: 2

                    Repeater {
                        model: root.figures.bars

                        Rectangle {
                            required property var modelData

                            objectName: "bar"
                            anchors.bottom: parent.bottom
                            width: 6
                            height: modelData.height
                            radius: 3
                            color: modelData.isWet ? SystemColors.blue : Qt.rgba(1, 1, 1, 0.13)
                        }
                    }
                }

                Item {
                    width: 62
                    height: axisNow.implicitHeight

                    Text {
                        id: axisNow

                        text: "Now"
                        color: Qt.rgba(1, 1, 1, 0.45)
                        font.pixelSize: 7
                        font.bold: true
                    }

                    Text {
                        anchors.right: parent.right
                        text: "2 h"
                        color: Qt.rgba(1, 1, 1, 0.45)
                        font.pixelSize: 7
                        font.bold: true
                    }
                }
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered
        text: "Precipitation in 15-minute steps from Open-Meteo"
    }
}
