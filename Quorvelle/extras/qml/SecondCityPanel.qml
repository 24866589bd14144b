pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Weather

// The second city's settings: its weather and local time, and a city search whose results, clicked,
// become the second city. The search text lives as long as the panel; every change of it asks the
// model anew, and the model keeps only the answer to the latest text.
Item {
    id: root

    required property WeatherModel weather
    property string query: ""

    implicitWidth: 308
    implicitHeight: 256
    // The search has the keyboard as soon as the panel shows, once the popover placed it.
    Component.onCompleted: Qt.callLater(() => field.forceActiveFocus())

    onQueryChanged: {
        if (field.text !== query)
            field.text = query;
        weather.search(query);
    }

    LiveTimeline {
        id: tick

        interval: 60
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            WeatherIcon {
                code: root.weather.code
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                size: 30
            }

            Column {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    objectName: "temperature"
                    text: WeatherText.degrees(root.weather.temperature)
                    color: "white"
                    font.pixelSize: 26
                    font.bold: true
                }

                Text {
                    objectName: "placeLine"
                    width: parent.width
                    text: WeatherText.placeLine(root.weather.place)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: SystemColors.secondaryText
                    font.pixelSize: 11
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "localTime"
                    // Read again when the place's zone changes, as well as at each tick.
                    text: root.weather.timeZoneId !== undefined ? "Local time " + root.weather.localTime(tick.date) : ""
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }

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
                    color: SystemColors.secondaryText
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
                        color: PanelStyle.placeholder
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

                Repeater {
                    model: root.query === "" ? [] : root.weather.searchResults

                    Item {
                        id: result

                        required property var modelData

                        objectName: "result"
                        width: results.width
                        height: 26

                        Rectangle {
                            anchors.fill: parent
                            radius: 6
                            color: Qt.rgba(1, 1, 1, 0.06)
                            visible: resultArea.hovered
                        }

                        Row {
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8

                            // Names come from the place search: shown as they are, never as markup.
                            Text {
                                anchors.baseline: countryText.baseline
                                text: result.modelData.name
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 12
                                font.weight: Font.Medium
                            }

                            Text {
                                id: countryText

                                text: result.modelData.country ?? ""
                                textFormat: Text.PlainText
                                color: SystemColors.secondaryText
                                font.pixelSize: 11
                            }
                        }

                        ButtonBase {
                            id: resultArea

                            anchors.fill: parent
                            accessibleName: [result.modelData.name, result.modelData.country ?? ""].filter(part => part !== "").join(", ")
                            hoverEnabled: true
                            onClicked: {
                                root.weather.place = result.modelData;
                                root.query = "";
                            }
                        }
                    }
                }

                Text {
                    objectName: "unitsNote"
                    visible: root.query === ""
                    topPadding: 4
                    text: "Units follow the Weather widget."
                    color: SystemColors.secondaryText
                    font.pixelSize: 10
                }
            }
        }
    }
}
