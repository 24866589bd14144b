import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The mounted external drives: the first one's name (a click opens it in Files) and free space, a
// count in the header, and a button that ejects it.
Item {
    id: root

    // A list of VolumeInfo; undefined before the first reading.
    property var volumes
    // Functions, or null (the gallery's sample): refresh(), eject(volume), open(volume).
    property var refresh: null
    property var eject: null
    property var open: null
    // The mount point of the volume whose eject was asked for last; "" for none.
    property string ejecting: ""

    readonly property var figures: DeviceFigures.volumes(volumes)
    readonly property bool hasVolume: volumes !== undefined && volumes !== null && volumes.length > 0
    readonly property var first: hasVolume ? volumes[0] : null

    // The eject has ended, whichever way: the button takes clicks again.
    function ejectFinished(url: string) {
        if (root.ejecting === url)
            root.ejecting = "";
    }

    // Any change of the list gives the button back, an ejected volume's going included.
    onVolumesChanged: root.ejecting = ""

    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    ProbeRefresh {
        interval: 5
        action: root.refresh
    }

    DockTile {
        id: tile

        fixedWidth: 170

        Row {
            spacing: 10

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: root.hasVolume ? 104 : 146
                spacing: 3

                CardHeader {
                    objectName: "header"
                    symbol: "externaldrive.fill"
                    title: root.figures.title
                    tint: SystemColors.orange
                }

                Text {
                    id: headline

                    objectName: "headline"
                    width: parent.width
                    // A volume's label is the drive's own: shown as text, never as markup.
                    textFormat: Text.PlainText
                    text: root.figures.headline
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap

                    ButtonBase {
                        id: openArea

                        objectName: "openButton"
                        anchors.fill: parent
                        accessibleName: root.first ? "Open " + root.first.name + " in Files" : "Open in Files"
                        enabled: root.hasVolume
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            if (root.first && typeof root.open === "function")
                                root.open(root.first);
                        }
                    }

                    PanelToolTip {
                        objectName: "openToolTip"
                        shown: openArea.hovered
                        text: root.first ? "Open " + root.first.name + " in Files" : ""
                    }
                }

                TileCaption {
                    objectName: "caption"
                    width: parent.width
                    text: root.figures.caption
                }
            }

            ButtonBase {
                id: ejectButton

                objectName: "ejectButton"
                readonly property bool isEjecting: root.first !== null && root.ejecting === root.first.url

                visible: root.hasVolume
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                enabled: !isEjecting
                accessibleName: root.first ? "Eject " + root.first.name : ""
                onClicked: {
                    const volume = root.first;
                    if (!volume)
                        return;
                    root.ejecting = volume.url;
                    if (typeof root.eject === "function")
                        root.eject(volume);
                }

                PressStyle {
                    anchors.fill: parent
                    pressScale: 0.9
                    cornerRadius: 15
                    pressed: ejectButton.pressed

                    Rectangle {
                        objectName: "ejectCircle"
                        width: 30
                        height: 30
                        radius: 15
                        color: SystemColors.orange
                        opacity: ejectButton.isEjecting ? 0.4 : 1

                        Symbol {
                            anchors.centerIn: parent
                            name: "eject.fill"
                            size: 11
                            color: "white"
                            font.bold: true
                        }
                    }
                }

                PanelToolTip {
                    shown: ejectButton.hovered
                    text: root.first ? "Eject " + root.first.name : ""
                }
            }
        }
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        objectName: "toolTip"
        shown: hover.hovered && !openArea.hovered && !ejectButton.hovered && text !== ""
        text: root.figures.help
    }
}
