pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The details screen's left column, where the user decides what to clean: Buddy's card with what
// can be freed and the scan's summary, a note on folders that could not be read, one card per
// finding, and below the list the selection's figures with "Review…", which raises the review.
Item {
    id: root

    required property DiskDoctor doctor

    readonly property bool hasSelection: doctor.selectedCount > 0

    implicitWidth: 360
    implicitHeight: 680

    Flickable {
        id: list

        objectName: "suggestionsList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: divider.top
        contentWidth: width
        contentHeight: content.implicitHeight + 28
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content

            x: 14
            y: 14
            width: list.width - 28
            spacing: 10

            // Buddy's card.
            Rectangle {
                objectName: "buddyCard"
                width: parent.width
                height: buddyRow.implicitHeight + 24
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.06)

                Row {
                    id: buddyRow

                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 10

                    BuddyBadge {
                        objectName: "summaryBadge"
                        size: 30
                        symbol: root.doctor.summaryIsAI ? "apple.intelligence" : "face.smiling"
                    }

                    Column {
                        width: parent.width - 40
                        spacing: 4

                        Text {
                            objectName: "freeable"
                            width: parent.width
                            text: qsTr("%1 you can free").arg(TileFigures.byteCount(root.doctor.freeableBytes))
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            color: PanelStyle.text
                        }

                        // The badge above says who wrote this: the model's sentence once it has
                        // come, the rules' summary until then.
                        Text {
                            objectName: "summary"
                            width: parent.width
                            text: root.doctor.summaryIsAI ? root.doctor.headline : (root.doctor.summary ?? "")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            lineHeightMode: Text.FixedHeight
                            lineHeight: Math.ceil(fontInfo.pixelSize * 1.2) + 2
                            font.pixelSize: 12
                            color: SystemColors.secondaryText
                        }
                    }
                }
            }

            SkippedNote {
                objectName: "skippedNote"
                visible: root.doctor.skipped.length > 0
                width: parent.width
                count: root.doctor.skipped.length
            }

            Text {
                objectName: "heading"
                topPadding: 4
                text: qsTr("Buddy suggests")
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: SystemColors.secondaryText
            }

            Text {
                objectName: "nothingFound"
                visible: root.doctor.findings.length === 0
                text: qsTr("Nothing obvious to clean here.")
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: SystemColors.tertiaryText
            }

            Repeater {
                model: root.doctor.findings

                FindingCard {
                    required property var modelData

                    objectName: "findingCard"
                    width: content.width
                    doctor: root.doctor
                    finding: modelData
                }
            }
        }
    }

    // The platform's divider with white at 6 % over it.
    Rectangle {
        id: divider

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        height: 1
        color: Qt.rgba(1, 1, 1, 0.06)
    }

    Item {
        id: footer

        objectName: "footer"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: figures.implicitHeight + 28

        Column {
            id: figures

            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            RollingText {
                objectName: "selectedSize"
                text: qsTr("%1 selected").arg(TileFigures.byteCount(root.doctor.selectedBytes))
                color: PanelStyle.text
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }

            Text {
                objectName: "selectedCount"
                text: qsTr("%1 · to the Trash").arg(Plural.count(root.doctor.selectedCount, qsTr("item"), qsTr("items")))
                textFormat: Text.PlainText
                font.pixelSize: 11 // 10.5, to the nearest whole pixel
                color: SystemColors.secondaryText
            }
        }

        PillButton {
            objectName: "review"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            title: "Review…"
            systemImage: "checkmark.circle"
            isPrimary: true
            enabled: root.hasSelection
            opacity: enabled ? 1 : 0.4
            onClicked: root.doctor.isReviewing = true
        }
    }
}
