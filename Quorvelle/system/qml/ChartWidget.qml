import QtQuick
import Quorvelle

// A header with the current value over a small chart of one or more histories: the first filled
// with a fading area, each drawn as a smoothed line in its colour (later ones over earlier ones).
Item {
    id: root

    required property string title
    required property string value
    // Lists of numbers, oldest first.
    required property var series
    // Series i is drawn in colour i modulo their number; the first is also the header's tint.
    required property var colors
    // The top of the scale; undefined scales to the largest value (at least 1).
    property var maximum: undefined

    readonly property real chartScale: TileFigures.chartScale(series, maximum)
    readonly property color firstColor: colors.length > 0 ? colors[0] : SystemColors.green

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    DockTile {
        id: frame

        fixedWidth: 150

        Column {
            width: 126
            spacing: 3

            Item {
                width: parent.width
                height: Math.max(header.implicitHeight, valueText.implicitHeight)

                CardHeader {
                    id: header

                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "waveform.path.ecg"
                    title: root.title
                    tint: root.firstColor
                }

                Text {
                    id: valueText

                    objectName: "value"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.value
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                }
            }

            Item {
                objectName: "chart"
                width: parent.width
                height: 26
                clip: true

                // Points of the first history: while it grows, each new point pushes the others
                // closer together. The chart then starts from the old spacing (the new point just
                // past the right edge) and springs into the new one; once the history is full its
                // new values are simply drawn.
                readonly property int firstCount: root.series.length > 0 ? root.series[0].length : 0
                property int drawnCount: 0
                onFirstCountChanged: {
                    if (drawnCount > 1 && firstCount > drawnCount) {
                        stretch.xScale = (firstCount - 1) / (drawnCount - 1);
                        settle.restart();
                    }
                    drawnCount = firstCount;
                }
                Component.onCompleted: drawnCount = firstCount

                // Shared by every line of the chart.
                Scale {
                    id: stretch

                    objectName: "stretch"
                    origin.x: 0
                }

                SpringAnimation {
                    id: settle

                    target: stretch
                    property: "xScale"
                    to: 1
                    spring: Motion.chart.spring
                    damping: Motion.chart.damping
                    epsilon: Motion.chart.epsilon
                }

                Sparkline {
                    objectName: "area"
                    anchors.fill: parent
                    visible: root.series.length > 0 && root.colors.length > 0
                    values: root.series.length > 0 ? root.series[0] : []
                    maximum: root.chartScale
                    isArea: true
                    transform: stretch
                    color: root.firstColor
                    fillOpacity: 0.45
                }

                Repeater {
                    model: root.colors.length > 0 ? root.series.length : 0

                    Sparkline {
                        required property int index

                        anchors.fill: parent
                        values: root.series[index]
                        maximum: root.chartScale
                        color: root.colors[index % root.colors.length]
                        lineWidth: 2
                        transform: stretch
                    }
                }
            }
        }
    }
}
