pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Controls
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The done screen's card of result groups: per group its symbol, title, a "?" that explains the
// group's findings in a popover, its size, and a check box over its items that may move, or
// "Open" for the Trash, whose items never move.
Rectangle {
    id: root

    required property DiskDoctor doctor

    implicitWidth: 420
    implicitHeight: rows.implicitHeight + 8
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.05)

    Column {
        id: rows

        y: 4
        width: root.width

        Repeater {
            model: root.doctor.groupRows

            delegate: Column {
                id: entry

                required property var modelData
                required property int index

                width: rows.width

                // The platform's thin separator with white at 5 % over it, indented past the icon.
                Rectangle {
                    visible: entry.index > 0
                    x: 52
                    width: parent.width - 52
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.15)
                }

                DiskResultGroupRow {
                    width: entry.width
                    doctor: root.doctor
                    group: entry.modelData
                }
            }
        }
    }

    component DiskResultGroupRow: Item {
        id: row

        required property DiskDoctor doctor
        // A map of the model's groupRows: group, title, symbol, bytes, findings.
        required property var group
        // Whether the explanation popover is open; it closes by the usual dismissal.
        property bool showsHelp: false

        objectName: "group-" + group.group
        implicitHeight: 48

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                radius: 14
                color: Qt.rgba(SystemColors.blue.r, SystemColors.blue.g, SystemColors.blue.b, 0.12)

                Symbol {
                    anchors.centerIn: parent
                    name: row.group.symbol
                    size: 13
                    color: SystemColors.blue
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: row.group.title
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Medium
                color: PanelStyle.text
            }

            Item {
                id: help

                objectName: "help"
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16

                PressStyle {
                    anchors.fill: parent
                    pressed: helpArea.pressed
                    pressScale: 0.9
                    cornerRadius: width / 2

                    Symbol {
                        width: help.width
                        height: help.height
                        name: "questionmark.circle"
                        size: 13
                        color: SystemColors.tertiaryText
                    }
                }

                ButtonBase {
                    id: helpArea

                    anchors.fill: parent
                    // Each group has one: the name says which it explains.
                    accessibleName: "Why? " + row.group.title
                    hoverEnabled: true
                    onClicked: {
                        row.doctor.explainGroup(row.group.group);
                        row.showsHelp = true;
                    }
                }

                PanelToolTip {
                    shown: helpArea.hovered && !row.showsHelp
                    text: "Why?"
                }

                Controls.Popup {
                    objectName: "groupHelp"
                    y: help.height + 6
                    x: (help.width - width) / 2
                    visible: row.showsHelp
                    padding: 16
                    closePolicy: Controls.Popup.CloseOnPressOutside | Controls.Popup.CloseOnEscape
                    onClosed: row.showsHelp = false
                    background: Rectangle {
                        radius: 12
                        color: Qt.rgba(0.16, 0.16, 0.17, 1)
                        border.color: Qt.rgba(1, 1, 1, 0.1)
                    }

                    contentItem: Column {
                        width: 268
                        spacing: 12

                        Repeater {
                            model: row.group.findings

                            delegate: Column {
                                id: finding

                                required property var modelData
                                readonly property string explanation: row.doctor.explanations[modelData.id] ?? ""

                                width: 268
                                spacing: 3

                                Text {
                                    visible: row.group.findings.length > 1
                                    text: finding.modelData.title
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    font.weight: Font.DemiBold
                                    color: PanelStyle.text
                                }

                                Text {
                                    objectName: "explanation"
                                    visible: finding.explanation !== ""
                                    width: parent.width
                                    text: finding.explanation
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: 12
                                    color: SystemColors.secondaryText
                                }

                                Controls.BusyIndicator {
                                    objectName: "explaining"
                                    visible: finding.explanation === ""
                                    running: visible
                                    width: 16
                                    height: 16
                                }
                            }
                        }
                    }
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Text {
                textFormat: Text.PlainText
                objectName: "groupSize"
                anchors.verticalCenter: parent.verticalCenter
                text: TileFigures.byteCount(row.group.bytes)
                font.pixelSize: 13
                color: SystemColors.secondaryText
            }

            TextButton {
                objectName: "openTrash"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.group.group === "trash"
                title: "Open"
                onClicked: row.doctor.openTrash()
            }

            CheckBox {
                objectName: "groupCheck"
                accessibleName: row.group.title
                anchors.verticalCenter: parent.verticalCenter
                visible: row.group.group !== "trash"
                // Reading the selection re-runs this when it changes.
                checkState: {
                    row.doctor.selection;
                    return row.doctor.isGroupSelected(row.group.group);
                }
                onClicked: row.doctor.toggleGroup(row.group.group)
            }
        }
    }
}
