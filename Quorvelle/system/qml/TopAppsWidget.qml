pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// The processes that used the most processor time lately, as chips; a click opens the system
// monitor.
Item {
    id: root

    // The top-processes sampler ("top" is taken by Item).
    required property Sampler ranking
    // Functions, or null (the gallery's sample): refresh(), iconFor(pid) → desktop-file id, open().
    property var refresh: null
    property var iconFor: null
    property var open: null
    // Process name → desktop-file id, used before iconFor (the gallery's sample icons).
    property var icons: ({})

    readonly property var processes: ranking.hasValue ? ranking.value : undefined
    readonly property bool hasProcesses: processes !== undefined && processes.length > 0

    function iconOf(process): string {
        const named = root.icons[process.name];
        if (named !== undefined)
            return named;
        return typeof root.iconFor === "function" ? root.iconFor(process.pid) : "";
    }

    implicitWidth: press.implicitWidth
    implicitHeight: press.implicitHeight

    ProbeRefresh {
        interval: 5
        action: root.refresh
    }

    PressStyle {
        id: press

        width: tile.implicitWidth
        height: tile.implicitHeight
        pressScale: 0.95
        cornerRadius: 15
        pressed: area.pressed

        DockTile {
            id: tile

            fixedWidth: 228

            Column {
                width: 204
                spacing: 4

                CardHeader {
                    objectName: "header"
                    symbol: "list.number"
                    title: "Top CPU"
                    tint: SystemColors.green
                }

                Row {
                    objectName: "chips"
                    visible: root.hasProcesses
                    spacing: 4

                    Repeater {
                        model: root.hasProcesses ? root.processes : []

                        ProcessChip {
                            required property var modelData

                            process: modelData
                            icon: root.iconOf(modelData)
                        }
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "headline"
                    visible: !root.hasProcesses
                    text: root.processes === undefined ? "Measuring…" : "All quiet"
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }

                TileCaption {
                    objectName: "caption"
                    visible: !root.hasProcesses
                    text: "Click for System Monitor"
                }
            }
        }
    }

    ButtonBase {
        id: area

        objectName: "button"
        anchors.fill: parent
        accessibleName: "Open System Monitor"
        hoverEnabled: true
        onClicked: {
            if (typeof root.open === "function")
                root.open();
        }
    }

    PanelToolTip {
        objectName: "toolTip"
        shown: area.hovered
        text: DeviceFigures.topAppsHelp(root.processes)
    }
}
