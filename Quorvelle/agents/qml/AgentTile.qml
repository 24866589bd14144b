import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Agents

// One agent session in the bar: its application's icon framed and dotted in the status colour,
// over the project's name (or the tool's when it has none). A click brings the application to the
// front.
Item {
    id: root

    required property string title
    required property string displayName
    required property string bundleID
    required property string project
    required property int status
    required property string kind

    signal action()

    readonly property color statusColor: AgentColors.forStatus(root.status)

    implicitWidth: press.implicitWidth
    implicitHeight: press.implicitHeight

    PressStyle {
        id: press

        anchors.fill: parent
        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            fixedWidth: 64

            Column {
                spacing: 3

                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 32
                    height: 32

                    AgentIcon {
                        objectName: "agentIcon"
                        kind: root.kind
                        x: 3
                        y: 3
                        width: 26
                        height: 26
                        desktopID: root.bundleID
                    }

                    Rectangle {
                        objectName: "statusBorder"
                        anchors.fill: parent
                        radius: 9
                        color: "transparent"
                        border.color: root.statusColor
                        border.width: 2
                    }

                    // Across the top-right corner.
                    Rectangle {
                        objectName: "statusDot"
                        x: parent.width - width + 3
                        y: -3
                        width: 8
                        height: 8
                        radius: 4
                        color: root.statusColor
                    }
                }

                Text {
                    objectName: "caption"
                    width: 56
                    horizontalAlignment: Text.AlignHCenter
                    text: root.project !== "" ? root.project : root.displayName
                    textFormat: Text.PlainText
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
    }

    ButtonBase {
        id: area

        anchors.fill: parent
        // Read out as its tooltip names it, with the status its colours show.
        accessibleName: root.title + " \u00b7 " + root.displayName + " \u00b7 " + AgentColors.statusWord(root.status)
        hoverEnabled: true
        onClicked: root.action()
    }

    PanelToolTip {
        shown: area.hovered
        text: root.title + " \u00b7 " + root.displayName
    }
}
