import QtQuick
import QtQuick.Controls.Basic as Controls
import Quorvelle.Time
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// One finding of the scan: its rule in the risk's colour, its size and risk, a check box over all
// of its items, the analyzer's reason or the written explanation, and, opened, its first items.
Rectangle {
    id: root

    required property DiskDoctor doctor
    // One map of the model's `findings`.
    required property var finding

    property bool isOpen: false
    readonly property bool isHovered: hover.hovered
    readonly property bool allowsTrash: finding.allowsTrash
    // Undefined: not asked for; empty: being written; else the explanation.
    readonly property var explanation: doctor.explanations[finding.id]
    readonly property bool canExplain: explanation === undefined
    readonly property bool isWriting: explanation === ""
    readonly property bool opensTrash: finding.id === "trash"
    readonly property color riskColor: badge.tint
    // The whole finding's state; the binding reads `selection` so that it follows every change.
    readonly property int checkState: {
        doctor.selection;
        return doctor.isAllSelected(finding.paths);
    }

    property real shade: isHovered ? 0.075 : 0.05

    implicitWidth: 332
    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Qt.rgba(1, 1, 1, shade)

    Behavior on shade {
        SpringAnimation {
            spring: Motion.quick.spring
            damping: Motion.quick.damping
            epsilon: Motion.quick.epsilon
        }
    }

    HoverHandler {
        id: hover
    }

    Column {
        id: column

        x: 12
        y: 12
        width: root.width - 24
        spacing: 8

        // The header: a click anywhere on it, also between its parts, opens or closes the card.
        Item {
            objectName: "header"
            width: parent.width
            height: Math.max(26, heading.implicitHeight)

            ButtonBase {
                objectName: "headerArea"
                anchors.fill: parent
                hoverEnabled: false
                accessibleName: root.isOpen ? "Hide the details" : "Show the details"
                onClicked: root.isOpen = !root.isOpen
            }

            Row {
                id: heading

                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                CheckBox {
                    objectName: "findingCheck"
                    accessibleName: root.finding.title
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.allowsTrash
                    checkState: root.checkState
                    onClicked: root.doctor.toggleAll(root.finding.paths)
                }

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 26
                    radius: 8
                    color: Qt.rgba(root.riskColor.r, root.riskColor.g, root.riskColor.b, 0.14)

                    Symbol {
                        objectName: "ruleSymbol"
                        anchors.centerIn: parent
                        name: root.finding.symbol
                        size: 12
                        font.weight: Font.DemiBold
                        color: root.riskColor
                    }
                }

                Column {
                    id: titleColumn

                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Text {
                        objectName: "ruleTitle"
                        // All the room up to the chevron, and a second line below where that is
                        // not enough; cut only where the card has no more.
                        width: Math.min(implicitWidth, Math.max(0, column.width - titleColumn.x - chevron.width - 8))
                        text: root.finding.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 13 // 12.5, to the nearest whole pixel
                        font.weight: Font.DemiBold
                        color: PanelStyle.text
                    }

                    Row {
                        spacing: 6

                        Text {
                            objectName: "findingSize"
                            anchors.verticalCenter: parent.verticalCenter
                            text: TileFigures.byteCount(root.finding.bytes)
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: SystemColors.secondaryText
                        }

                        RiskBadge {
                            id: badge

                            anchors.verticalCenter: parent.verticalCenter
                            risk: root.finding.risk
                        }
                    }
                }
            }

            Symbol {
                id: chevron

                objectName: "chevron"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 10
                font.weight: Font.Bold
                color: SystemColors.tertiaryText
                rotation: root.isOpen ? 90 : 0

                Behavior on rotation {
                    SpringAnimation {
                        spring: Motion.snappy.spring
                        damping: Motion.snappy.damping
                        epsilon: Motion.snappy.epsilon
                    }
                }
            }
        }

        Text {
            objectName: "explanation"
            width: parent.width
            text: root.explanation ? root.explanation : root.finding.reason
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12 // 11.5, to the nearest whole pixel
            color: SystemColors.secondaryText
        }

        // Bound to the card's own state, never to the children's visibility: a card made while its
        // window is hidden (the details screen comes from a Loader) would read every child as
        // hidden, hide the row, and keep them hidden for good.
        Row {
            spacing: 6
            visible: root.canExplain || root.isWriting || root.opensTrash

            SmallButton {
                id: explain

                objectName: "explain"
                visible: root.canExplain
                title: "Explain"
                // Each finding has one: the name says which it explains.
                accessibleName: "Explain " + root.finding.title
                systemImage: "sparkles"
                onClicked: root.doctor.explain(root.finding.id)
            }

            Controls.BusyIndicator {
                id: writing

                objectName: "writing"
                visible: root.isWriting
                running: visible
                width: 16
                height: 16
                padding: 0
            }

            SmallButton {
                id: openTrash

                objectName: "openTrash"
                visible: root.opensTrash
                title: "Open Trash"
                systemImage: "trash"
                onClicked: root.doctor.openTrash()
            }
        }

        Loader {
            objectName: "itemList"
            width: parent.width
            active: root.isOpen
            visible: active

            sourceComponent: Column {
                id: list

                spacing: 2
                opacity: 0
                transform: Translate { id: slide; y: -4 }

                Component.onCompleted: enter.start()

                ParallelAnimation {
                    id: enter

                    NumberAnimation { target: list; property: "opacity"; to: 1; duration: 180 }
                    SpringAnimation {
                        target: slide
                        property: "y"
                        to: 0
                        spring: Motion.snappy.spring
                        damping: Motion.snappy.damping
                        epsilon: Motion.snappy.epsilon
                    }
                }

                Repeater {
                    model: root.finding.items

                    ItemRow {
                        required property var modelData

                        objectName: "itemRow"
                        width: list.width
                        doctor: root.doctor
                        item: modelData
                        canCheck: root.allowsTrash
                    }
                }

                Text {
                    objectName: "moreItems"
                    visible: root.finding.moreCount > 0
                    width: list.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("and %1 more").arg(UserLocale.integer(root.finding.moreCount))
                    textFormat: Text.PlainText
                    font.pixelSize: 11 // 10.5, to the nearest whole pixel
                    color: SystemColors.tertiaryText
                }
            }
        }
    }
}
