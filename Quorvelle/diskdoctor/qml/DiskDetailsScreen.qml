import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The details of a finished scan: a header to go back, name the source and scan again, and three
// columns: what to clean (360 wide), the chart of the folder shown, and its largest items (300).
Item {
    id: root

    required property DiskDoctor doctor
    // The left column, 360 wide.
    default property alias suggestions: suggestionsSlot.data

    signal chooseFolder()

    DiskExplorer {
        id: explorer

        doctor: root.doctor
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "detailsHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.maximumHeight: 44
            Layout.leftMargin: 84
            Layout.rightMargin: 16
            spacing: 10

            ButtonBase {
                id: back

                objectName: "backButton"
                implicitWidth: backLabel.implicitWidth
                implicitHeight: 24
                accessibleName: qsTr("Back")
                hoverEnabled: false
                onClicked: {
                    if (typeof root.doctor.changeDetails === "function")
                        root.doctor.changeDetails(false);
                    else
                        root.doctor.showsDetails = false;
                }

                PressStyle {
                    anchors.fill: parent
                    pressScale: 0.9
                    pressed: back.pressed

                    Row {
                        id: backLabel

                        height: back.height
                        spacing: 4

                        Symbol {
                            name: "chevron.left"
                            size: 13
                            anchors.verticalCenter: parent.verticalCenter
                        }

                        Text {
                            text: qsTr("Back")
                            font.pixelSize: 13 // 12.5, to the nearest whole pixel
                            font.weight: Font.DemiBold
                            color: "white"
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }

            Text {
                objectName: "sourceTitle"
                visible: root.doctor.sourcePath !== ""
                text: root.doctor.sourceTitle
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: SystemColors.secondaryText
                elide: Text.ElideMiddle
                Layout.maximumWidth: 400
            }

            Item {
                Layout.fillWidth: true
            }

            SourceMenu {
                doctor: root.doctor
                title: "Scan Again"
                onChooseFolder: root.chooseFolder()
            }
        }

        DetailsDivider {
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                id: suggestionsSlot

                objectName: "suggestionsSlot"
                Layout.preferredWidth: 360
                Layout.fillHeight: true

                DiskSuggestionsColumn {
                    objectName: "suggestionsColumn"
                    anchors.fill: parent
                    doctor: root.doctor
                }
            }

            DetailsDivider {
                vertical: true
                Layout.fillHeight: true
            }

            ExplorerColumn {
                objectName: "explorerColumn"
                Layout.fillWidth: true
                Layout.fillHeight: true
                doctor: root.doctor
                explorer: explorer
            }

            DetailsDivider {
                vertical: true
                Layout.fillHeight: true
            }

            ItemsColumn {
                objectName: "itemsColumn"
                Layout.preferredWidth: 300
                Layout.fillHeight: true
                doctor: root.doctor
                explorer: explorer
            }
        }
    }
}
