pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Weather

// The wind: a compass whose arrow points where the wind blows to, the speed and where it comes
// from.
BarTile {
    id: root

    required property WeatherModel weather

    readonly property var figures: WeatherTileFigures.wind(weather.windSpeed, weather.windDirection, weather.usesFahrenheit)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    DockTile {
        id: frame

        fixedWidth: 140

        Row {
            spacing: 10

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 0.75
                    radius: width / 2
                    color: "transparent"
                    border.color: Qt.rgba(1, 1, 1, 0.25)
                    border.width: 1.5
                }

                Repeater {
                    model: ["N", "E", "S", "W"]

                    Text {
                        id: point

                        required property string modelData
                        required property int index

                        textFormat: Text.PlainText
                        x: 18 - width / 2
                        y: 18 - height / 2 - 13
                        text: modelData
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 6
                        font.bold: true
                        transform: Rotation { origin.x: point.width / 2; origin.y: point.height / 2 + 13; angle: point.index * 90 }
                    }
                }

                Symbol {
                    objectName: "arrow"
                    anchors.centerIn: parent
                    name: "location.north.fill"
                    size: 11
                    color: SystemColors.cyan
                    rotation: root.figures.rotation
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: 70
                spacing: 1

                Text {
                    textFormat: Text.PlainText
                    objectName: "speed"
                    text: root.figures.speed
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "direction"
                    text: root.figures.direction
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 9
                    font.weight: Font.Medium
                }
            }
        }
    }
}
