import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Weather

// A second place's weather and local time. A click opens its settings (the bar's dispatch does
// that).
Item {
    id: root

    property string name
    // Undefined when missing.
    property var temperature
    property var high
    property var low
    property var code
    property var localTime
    // The weather icon on the bar; the still symbol in the gallery.
    property bool isAnimated: true

    readonly property string highLow: WeatherText.highLow(high, low)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    DockTile {
        id: frame

        fixedWidth: 138

        Row {
            spacing: 9

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36

                WeatherIcon {
                    objectName: "icon"
                    visible: root.isAnimated
                    anchors.fill: parent
                    code: root.code
                }

                WeatherGlyph {
                    objectName: "symbol"
                    visible: !root.isAnimated
                    anchors.centerIn: parent
                    size: 24
                    code: root.code
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: 80

                Text {
                    objectName: "cityLine"
                    width: parent.width
                    text: WeatherTileFigures.cityLine(root.name, root.localTime)
                    textFormat: Text.PlainText
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }

                Text {
                    id: temperature
                    textFormat: Text.PlainText

                    objectName: "temperature"
                    text: WeatherText.degrees(root.temperature)
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    maximumLineCount: 1

                    // A new number rises into place, as a counter counting up.
                    Behavior on text {
                        enabled: WidgetEnvironment.widgetsActive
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

                Text {
                    textFormat: Text.PlainText
                    objectName: "highLow"
                    visible: root.highLow !== ""
                    width: parent.width
                    text: root.highLow
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
    }
}
