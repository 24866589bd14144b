import QtQuick
import Quorvelle.Dock
import Quorvelle.Weather

// The week ahead: for each of up to seven days its weekday (in the place's time zone), symbol,
// high and low.
Item {
    id: root

    // {date, high, low, code} each, as the weather model has them.
    property var days: []
    // The place's zone, as the model gives it.
    property string timeZoneId: ""
    // While no forecast has come, why the last request brought none, in the words every web
    // client uses ("Server error 500"); empty while it is still on its way.
    property string problem: ""

    readonly property var columns: WeatherTileFigures.forecastDays(days, timeZoneId)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    DockTile {
        id: frame

        fixedWidth: 262

        Row {
            ForecastWaiting {
                visible: root.columns.length === 0
                problem: root.problem
            }

            Repeater {
                model: root.columns

                Column {
                    required property var modelData

                    objectName: "day"
                    width: 34
                    spacing: 3

                    Text {
                        textFormat: Text.PlainText
                        objectName: "dayLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: parent.modelData.label
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 8
                        font.weight: Font.DemiBold
                    }

                    Item {
                        width: parent.width
                        height: 16

                        WeatherGlyph {
                            anchors.centerIn: parent
                            code: parent.parent.modelData.code
                        }
                    }

                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 1

                        Text {
                            id: high
                            textFormat: Text.PlainText

                            objectName: "high"
                            text: parent.parent.modelData.high
                            color: "white"
                            font.pixelSize: 10
                            font.weight: Font.DemiBold
                        }

                        Text {
                            textFormat: Text.PlainText
                            objectName: "low"
                            anchors.baseline: high.baseline
                            text: parent.parent.modelData.low
                            color: Qt.rgba(1, 1, 1, 0.5)
                            font.pixelSize: 9
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }
    }
}
