pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// The newest files of the download folder as icons; a click opens one with the desktop's default
// application. The list is read again every 10 seconds while the tile is shown. As a gallery sample
// it shows three placeholder symbols and reads nothing.
BarTile {
    id: root

    required property RecentDownloads downloads
    property bool isPreview: false

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        id: timeline

        interval: 10
        onDateChanged: {
            if (!root.isPreview && isActive)
                root.downloads.load();
        }
    }

    DockTile {
        id: frame

        fixedWidth: 150

        Column {
            width: 126
            spacing: 2

            CardHeader {
                symbol: "arrow.down.circle.fill"
                title: "Downloads"
                tint: SystemColors.teal
            }

            Row {
                objectName: "row"
                height: 30
                spacing: 6

                Repeater {
                    model: root.isPreview ? ["doc.fill", "photo.fill", "film.fill"] : []

                    Item {
                        required property string modelData

                        width: 30
                        height: 30

                        Symbol {
                            anchors.centerIn: parent
                            name: parent.modelData
                            size: 18
                            color: Qt.rgba(1, 1, 1, 0.7)
                        }
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "state"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.isPreview && root.downloads.files.length === 0
                    text: root.downloads.hasLoaded ? "Empty" : "\u2026"
                    color: "white"
                    font.pixelSize: 12
                    font.bold: true
                }

                Repeater {
                    model: root.isPreview ? [] : root.downloads.files

                    ButtonBase {
                        id: button

                        required property url modelData

                        objectName: "file"
                        width: 30
                        height: 30
                        // A click opens the file, whose name is all a screen reader needs.
                        accessibleName: root.downloads.fileName(button.modelData)
                        onClicked: root.downloads.open(button.modelData)

                        PressStyle {
                            anchors.fill: parent
                            // Sized by the button: its centred symbol does not measure it.
                            implicitWidth: 0
                            implicitHeight: 0
                            pressed: button.pressed
                            pressScale: 0.9

                            AppIconItem {
                                width: 30
                                height: 30
                                filePath: button.modelData
                            }
                        }

                        PanelToolTip {
                            shown: button.hovered
                            text: button.accessibleName
                        }
                    }
                }
            }
        }
    }
}
