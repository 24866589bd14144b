import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Weather

// Sunrise and sunset under the day's arc, with the sun's dot where it stands now; moved on each
// minute.
BarTile {
    id: root

    required property WeatherModel weather

    readonly property real fraction: WeatherTileFigures.sunFraction(weather.sunrise, weather.sunset, timeline.date)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    function timeOf(date: var): string {
        return date === undefined ? "—" : weather.localTime(date);
    }

    LiveTimeline {
        id: timeline

        interval: 60
    }

    DockTile {
        id: frame

        fixedWidth: 170

        Column {
            spacing: 2

            SunArc {
                objectName: "arc"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 140
                height: 22
                fraction: root.fraction
            }

            Item {
                width: 146
                height: sunriseRow.implicitHeight

                Row {
                    id: sunriseRow

                    spacing: 2

                    Symbol { name: "sunrise.fill"; size: 9; color: SystemColors.orange }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "sunrise"
                        text: root.timeOf(root.weather.sunrise)
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 9
                        font.weight: Font.DemiBold
                    }
                }

                Row {
                    anchors.right: parent.right
                    spacing: 2

                    Symbol { name: "sunset.fill"; size: 9; color: SystemColors.orange }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "sunset"
                        text: root.timeOf(root.weather.sunset)
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 9
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
