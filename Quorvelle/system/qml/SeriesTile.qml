pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// The live tiles' chart: a header with a value on the right, a small chart of one or more
// histories on one scale (the first also filled with a fading area), and an optional caption under
// it. Without a caption the chart is taller.
//
// While a history grows, the chart makes room for each new point with a spring: it is drawn
// stretched by the new step and eases back to the tile's width. A full history only shifts, so it
// is redrawn in place.
BarTile {
    id: root

    required property string symbol
    required property string title
    property color tint: "white"
    // May be empty.
    property string value: ""
    // Lists of numbers, oldest first; the first is the primary one.
    required property var series
    // Series i is drawn in colour i modulo their number.
    required property var colors
    // The top of the scale; undefined scales to the data (at least 1).
    property var maximum: undefined
    property real tileWidth: 150
    // The line under the chart; null for none.
    property Component caption: null

    readonly property real chartScale: TileFigures.chartScale(series, maximum)
    readonly property int pointCount: series.length > 0 ? series[0].length : -1
    readonly property bool isLive: WidgetEnvironment.widgetsActive

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    onPointCountChanged: {
        const previous = chart.drawnCount;
        chart.drawnCount = pointCount;
        // Only a history that grew by some points moves; a first drawing and a hidden bar do not.
        if (!root.isLive || previous < 2 || pointCount <= previous)
            return;
        stretch.stop();
        chart.stretchX = (pointCount - 1) / (previous - 1);
        stretch.start();
    }

    DockTile {
        id: frame

        fixedWidth: root.tileWidth

        Column {
            width: root.tileWidth - 24
            spacing: 3

            Item {
                width: parent.width
                height: Math.max(header.implicitHeight, valueText.implicitHeight)

                CardHeader {
                    id: header

                    objectName: "header"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: root.symbol
                    title: root.title
                    tint: root.tint
                }

                Text {
                    id: valueText
                    textFormat: Text.PlainText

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
                id: chart

                // How many points of the first series are drawn, and how far the drawing is
                // stretched while it makes room for new ones.
                property int drawnCount: root.pointCount
                property real stretchX: 1

                objectName: "chart"
                width: parent.width
                height: root.caption ? 16 : 26
                clip: true

                SpringAnimation {
                    id: stretch

                    target: chart
                    property: "stretchX"
                    to: 1
                    spring: Motion.chart.spring
                    damping: Motion.chart.damping
                    epsilon: Motion.chart.epsilon
                }

                Item {
                    id: layers

                    width: parent.width
                    height: parent.height
                    transform: Scale { xScale: chart.stretchX; origin.x: 0 }

                    Sparkline {
                        objectName: "area"
                        anchors.fill: parent
                        visible: root.series.length > 0 && root.colors.length > 0
                        values: root.series.length > 0 ? root.series[0] : []
                        maximum: root.chartScale
                        isArea: true
                        color: root.colors.length > 0 ? root.colors[0] : "transparent"
                        fillOpacity: 0.45
                    }

                    Repeater {
                        model: root.colors.length > 0 ? root.series.length : 0

                        Sparkline {
                            required property int index

                            objectName: "line"
                            anchors.fill: parent
                            values: root.series[index]
                            maximum: root.chartScale
                            color: root.colors[index % root.colors.length]
                            lineWidth: 2
                        }
                    }
                }
            }

            Loader {
                objectName: "caption"
                active: root.caption !== null
                sourceComponent: root.caption
                width: parent.width
            }
        }
    }
}
