pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Weather

// The weather settings: the weather at the chosen place with the choice of °C or °F (and, while
// the service cannot be reached, since when the figures are), and a city search whose results,
// clicked, become the weather place; a search that could not reach the service says so. The search text lives as long as the
// pane; every change of it searches anew.
Item {
    id: root

    required property WeatherModel weather
    property string query: ""

    readonly property color secondary: Qt.rgba(1, 1, 1, 0.62)
    readonly property string highLow: WeatherText.highLow(weather.high, weather.low)
    // No figures and the last request failed: why, in their place (as on the tile).
    readonly property bool failedWithoutFigures: weather.isOffline && weather.temperature === undefined

    implicitWidth: 308
    implicitHeight: 266

    // The search has the keyboard as soon as the pane shows, so a city typed at once is not lost;
    // after the popover placed the pane, so the focus reaches the field through every scope.
    Component.onCompleted: {
        // A forecast that failed is asked for again when its panel opens.
        weather.tryAgain();
        Qt.callLater(() => field.forceActiveFocus());
    }

    onQueryChanged: {
        if (field.text !== query)
            field.text = query;
        weather.search(query);
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            WeatherIcon {
                visible: !root.failedWithoutFigures
                code: root.weather.code
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                size: 30
            }

            Item {
                visible: root.failedWithoutFigures
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36

                Symbol {
                    objectName: "failureSymbol"
                    anchors.centerIn: parent
                    name: "exclamationmark.triangle"
                    size: 26
                    color: SystemColors.orange
                }
            }

            Column {
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    objectName: "temperature"
                    visible: !root.failedWithoutFigures
                    text: WeatherText.degrees(root.weather.temperature)
                    color: "white"
                    font.pixelSize: 26
                    font.bold: true
                }

                Text {
                    objectName: "placeLine"
                    text: WeatherText.placeLine(root.weather.place)
                    textFormat: Text.PlainText
                    color: root.secondary
                    font.pixelSize: 11
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "highLow"
                    visible: root.highLow !== ""
                    text: root.highLow
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }

                Text {
                    objectName: "offline"
                    visible: root.weather.isOffline
                    text: root.weather.offlineText
                    textFormat: Text.PlainText
                    color: SystemColors.orange
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }

            Item { Layout.fillWidth: true }

            // Celsius or Fahrenheit, as two segments.
            SegmentedPicker {
                objectName: "unitPicker"
                Layout.preferredWidth: 90
                Layout.preferredHeight: 24
                segmentWidth: 43
                segments: ["°C", "°F"]
                currentIndex: root.weather.usesFahrenheit ? 1 : 0
                onActivated: index => root.weather.usesFahrenheit = index === 1
            }
        }

        // The search field.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.08)

            FocusRing {
                cornerRadius: height / 2
                shown: field.activeFocus
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 6

                Symbol {
                    name: "magnifyingglass"
                    size: 13
                    color: root.secondary
                }

                TextInput {
                    id: field

                    // Never asks the clipboard on the main thread (see PasteGuard).
                    PasteGuard.enabled: true

                    objectName: "searchField"
                    activeFocusOnTab: true
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Search a city"
                    Accessible.editable: true
                    Layout.fillWidth: true
                    color: "white"
                    font.pixelSize: 13
                    clip: true
                    selectByMouse: true
                    onTextChanged: root.query = text

                    Text {
                        visible: field.text === ""
                        text: "Search a city"
                        color: Qt.rgba(1, 1, 1, 0.35)
                        font: field.font
                    }
                }
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: results.height
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: results

                objectName: "results"
                width: parent.width
                spacing: 2

                Text {
                    objectName: "searchFailure"
                    visible: root.query !== "" && root.weather.searchFailure !== ""
                    width: parent.width
                    leftPadding: 10
                    rightPadding: 10
                    text: root.weather.searchFailure
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: SystemColors.orange
                    font.pixelSize: 11
                }

                Repeater {
                    model: root.query === "" ? [] : root.weather.searchResults

                    Item {
                        id: row

                        required property var modelData

                        objectName: "result"
                        width: results.width
                        height: 26

                        Rectangle {
                            anchors.fill: parent
                            radius: 6
                            color: Qt.rgba(1, 1, 1, 0.06)
                            visible: hover.hovered
                        }

                        Row {
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8

                            Text {
                                anchors.baseline: countryText.baseline
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 12
                                font.weight: Font.Medium
                            }

                            Text {
                                id: countryText

                                text: row.modelData.country ?? ""

                                textFormat: Text.PlainText
                                color: root.secondary
                                font.pixelSize: 11
                            }
                        }

                        ButtonBase {
                            id: hover

                            anchors.fill: parent
                            accessibleName: [row.modelData.name, row.modelData.country ?? ""].filter(part => part !== "").join(", ")
                            hoverEnabled: true
                            onClicked: {
                                root.weather.place = row.modelData;
                                root.query = "";
                            }
                        }
                    }
                }
            }
        }
    }
}
