pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Assistant

// What the conversation area shows before the first question: a greeting and the suggestions as
// full-width rows.
Item {
    id: root

    signal send(string text)

    Column {
        width: parent.width
        spacing: 10

        Text {
            width: parent.width
            text: "Hi! Ask about your agents, or tell me which widgets to show."
            color: SystemColors.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }

        Column {
            width: parent.width
            spacing: 4

            Repeater {
                model: AssistantSuggestions.list

                delegate: Item {
                    id: row

                    required property var modelData
                    required property int index

                    objectName: "suggestion" + index
                    width: parent.width
                    height: label.implicitHeight + 12

                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: "white"
                        opacity: area.pressed ? 0.12 : (area.hovered ? 0.07 : 0)

                        Behavior on opacity {
                            NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
                        }
                    }

                    RowLayout {
                        id: label

                        x: 8
                        y: 6
                        width: parent.width - 16
                        spacing: 10

                        Rectangle {
                            Layout.preferredWidth: 26
                            Layout.preferredHeight: 26
                            radius: 8
                            color: Qt.rgba(1, 1, 1, 0.08)

                            Symbol {
                                anchors.centerIn: parent
                                name: row.modelData.symbol
                                size: 12
                                font.weight: Font.DemiBold
                            }
                        }

                        Text {
                            textFormat: Text.PlainText
                            text: row.modelData.text
                            color: "white"
                            font.pixelSize: 13
                        }

                        Item { Layout.fillWidth: true }

                        Symbol {
                            name: "arrow.up.left"
                            size: 10
                            font.weight: Font.DemiBold
                            color: PanelStyle.placeholder
                        }
                    }

                    ButtonBase {
                        id: area

                        anchors.fill: parent
                        accessibleName: row.modelData.text
                        activeFocusOnTab: true
                        hoverEnabled: true
                        onClicked: root.send(row.modelData.text)
                    }
                }
            }
        }
    }
}
