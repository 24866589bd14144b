import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Weather

// The bar's weather tile: the weather icon beside the place's name, the temperature now and
// today's high and low (or, while the service cannot be reached, that it is offline and since
// when the figures are), all from the main weather model. A click opens the weather settings (the
// bar's dispatch does that).
BarTile {
    id: root

    required property WeatherModel weather

    readonly property color secondary: Qt.rgba(1, 1, 1, 0.62)
    readonly property string highLow: WeatherText.highLow(weather.high, weather.low)
    // No figures at all and the last request failed: the tile says why in their place, rather
    // than a still sky and a dash that read as weather on the way.
    readonly property bool failedWithoutFigures: weather.isOffline && weather.temperature === undefined

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // A forecast that failed is asked for again when the tile shows, not only on the backoff's
    // schedule; the model refreshes by itself otherwise.
    ProbeRefresh {
        interval: 1800
        action: () => root.weather.tryAgain()
    }

    DockTile {
        id: frame

        fixedWidth: 128

        Row {
            spacing: 9

            WeatherIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.failedWithoutFigures
                width: 36
                height: 36
                code: root.weather.code
            }

            Item {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.failedWithoutFigures
                width: 36
                height: 36

                Symbol {
                    objectName: "failureSymbol"
                    anchors.centerIn: parent
                    name: "exclamationmark.triangle"
                    size: 22
                    color: SystemColors.orange
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: 70
                spacing: 0

                Text {
                    objectName: "placeName"
                    width: parent.width
                    text: root.weather.place.name
                    textFormat: Text.PlainText
                    color: root.secondary
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Text {
                    id: temperature
                    textFormat: Text.PlainText

                    objectName: "temperature"
                    visible: !root.failedWithoutFigures
                    width: parent.width
                    text: WeatherText.degrees(root.weather.temperature)
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    maximumLineCount: 1

                    // A new number rises into place, as a counter counting up.
                    Behavior on text {
                        SequentialAnimation {
                            NumberAnimation { target: temperature; property: "opacity"; to: 0; duration: 90 }
                            PropertyAction {}
                            ParallelAnimation {
                                NumberAnimation { target: temperature; property: "opacity"; to: 1; duration: 160 }
                                NumberAnimation {
                                    target: temperature; property: "topPadding"; from: 6; to: 0; duration: 160
                                    easing.type: Easing.OutCubic
                                }
                            }
                        }
                    }
                }

                // Figures that could not be renewed say why, and from when they are where the
                // time fits beside the words (the words alone where it does not).
                TextMetrics {
                    id: offlineLabel
                    font: offline.font
                    text: root.weather.offlineLabel
                }
                Text {
                    id: offline
                    objectName: "offline"
                    visible: root.weather.isOffline
                    width: parent.width
                    text: offlineLabel.advanceWidth <= width ? root.weather.offlineLabel : root.weather.offlineWords
                    textFormat: Text.PlainText
                    color: SystemColors.orange
                    // In the figures' place it is the tile's news, on two lines where needed.
                    font.pixelSize: root.failedWithoutFigures ? 11 : 9
                    // The longest words ("Server error 500") fit a narrow tile a little smaller.
                    fontSizeMode: root.failedWithoutFigures ? Text.FixedSize : Text.HorizontalFit
                    minimumPixelSize: 7
                    font.weight: Font.Medium
                    wrapMode: root.failedWithoutFigures ? Text.Wrap : Text.NoWrap
                    maximumLineCount: root.failedWithoutFigures ? 2 : 1
                    elide: Text.ElideRight
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "highLow"
                    visible: root.highLow !== "" && !root.weather.isOffline
                    width: parent.width
                    text: root.highLow
                    color: root.secondary
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
    }
}
