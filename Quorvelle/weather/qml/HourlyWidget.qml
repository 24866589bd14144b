import QtQuick
import Quorvelle.Dock
import Quorvelle.Weather

// The next six hours: hour, symbol and temperature, the first labelled "Now", in the place's time.
BarTile {
    id: root

    required property WeatherModel weather

    // The hours are reported on every forecast, so the columns follow each one.
    readonly property var columns: {
        void weather.hourly;
        return WeatherTileFigures.hours(weather);
    }

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    DockTile {
        id: frame

        fixedWidth: 236

        Row {
            ForecastWaiting {
                visible: root.columns.length === 0
                problem: root.weather.isOffline ? root.weather.offlineWords : ""
            }

            Repeater {
                model: root.columns

                Column {
                    required property var modelData

                    objectName: "hour"
                    width: 36
                    spacing: 3

                    Text {
                        textFormat: Text.PlainText
                        objectName: "hourLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: parent.modelData.label
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 8
                        font.weight: Font.DemiBold
                    }

                    WeatherGlyph {
                        anchors.horizontalCenter: parent.horizontalCenter
                        code: parent.modelData.code
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "hourTemperature"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: parent.modelData.temperature
                        color: "white"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
