import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Agents

// The agents popover's content: a dark 620 x 320 panel with the counts, a close button and every
// session of the agents model. It grows from the bottom centre as it opens; Escape closes it.
Item {
    id: root

    required property AgentsModel agents
    required property Presentation presentation

    readonly property Item inputItem: panel
    readonly property real shapeRadius: panel.radius
    // 0 closed, 1 open.
    property real entrance: presentation.isShown ? 1 : 0

    width: 620
    height: 320
    focus: true
    Keys.onEscapePressed: root.presentation.requestDismiss()
    Component.onCompleted: forceActiveFocus()

    Behavior on entrance {
        enabled: Compositing.active

        SpringAnimation {
            spring: Motion.forShown(root.presentation.isShown).spring
            damping: Motion.forShown(root.presentation.isShown).damping
            epsilon: Motion.show.epsilon
        }
    }

    Rectangle {
        id: panel

        anchors.fill: parent
        radius: 22
        color: Qt.rgba(0.07, 0.07, 0.07, 1)
        transformOrigin: Item.Bottom
        scale: 0.96 + 0.04 * root.entrance
        opacity: Math.max(0, Math.min(1, root.entrance))
        transform: Translate { y: 14 * (1 - root.entrance) }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                Row {
                    spacing: 6

                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "sparkles"
                        size: 14
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "AI Agents"
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                }
                AgentsSummary {
                    agents: root.agents
                }
                Item {
                    Layout.fillWidth: true
                }
                CircleButton {
                    systemImage: "xmark"
                    help: "Close"
                    onClicked: root.presentation.requestDismiss()
                }
            }

            AgentsList {
                Layout.fillWidth: true
                Layout.fillHeight: true
                agents: root.agents
                isShown: root.presentation.isContentShown
            }
        }
    }
}
