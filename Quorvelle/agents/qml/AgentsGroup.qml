import QtQuick
import Quorvelle

// The agents in the bar: a tile for each of the first four sessions that are not idle, in the
// model's order (needing input first), then the summary tile. In a row along the bottom edge, in a
// column beside a side edge.
Item {
    id: root

    required property AgentsModel agents
    property bool isHorizontal: true

    // Runs the summary tile's click.
    signal toggle()

    implicitWidth: grid.implicitWidth
    implicitHeight: grid.implicitHeight

    Grid {
        id: grid

        // One line either way. A fixed column count would leave room for columns nobody fills.
        rows: root.isHorizontal ? 1 : -1
        columns: root.isHorizontal ? -1 : 1
        spacing: 8
        horizontalItemAlignment: Grid.AlignHCenter
        verticalItemAlignment: Grid.AlignVCenter

        // A tile that comes grows from 0.6 while it fades in; the others make room with a spring.
        add: Transition {
            enabled: WidgetEnvironment.widgetsActive
            NumberAnimation { property: "scale"; from: 0.6; to: 1; duration: 320; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 320; easing.type: Easing.OutCubic }
        }
        move: Transition {
            enabled: WidgetEnvironment.widgetsActive
            SpringAnimation {
                properties: "x,y"
                spring: Motion.snappy.spring
                damping: Motion.snappy.damping
                epsilon: 0.25
            }
        }

        Repeater {
            model: root.agents.sessions

            AgentTile {
                required property int index
                required property string sessionID

                objectName: "agentTile"
                // Idle sessions come last in the model's order, so the kept ones are the first rows.
                visible: index < 4 && status !== 3
                onAction: root.agents.openApp(sessionID)
            }
        }

        AgentsWidget {
            agents: root.agents
            onAction: root.toggle()
        }
    }
}
