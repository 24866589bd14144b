pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Agents

// The agents in the bar: a tile for each of the first four sessions that are not idle, in the
// model's order (needing input first), then the summary tile. In a row along the bottom edge, in a
// column beside a side edge. Tiles that come grow from 0.6 while they fade in, tiles that go shrink
// while they fade out, and the rest spring to their new places.
BarTile {
    id: root

    required property AgentsModel agents
    property bool isHorizontal: true

    // Runs the summary tile's click.
    signal toggle()

    readonly property int tileCount: root.agents.barSessions.count
    // An agent tile has the summary's size; 8 points apart.
    readonly property real step: (root.isHorizontal ? summary.implicitWidth : summary.implicitHeight) + 8

    implicitWidth: root.isHorizontal ? root.tileCount * root.step + summary.implicitWidth : summary.implicitWidth
    implicitHeight: root.isHorizontal ? summary.implicitHeight : root.tileCount * root.step + summary.implicitHeight

    ListView {
        id: list

        width: root.isHorizontal ? root.tileCount * root.step : summary.implicitWidth
        height: root.isHorizontal ? summary.implicitHeight : root.tileCount * root.step
        orientation: root.isHorizontal ? ListView.Horizontal : ListView.Vertical
        spacing: 8
        interactive: false
        model: root.agents.barSessions

        delegate: AgentTile {
            required property string sessionID

            objectName: "agentTile"
            onAction: root.agents.openApp(sessionID)
        }

        add: Transition {
            NumberAnimation { property: "scale"; from: 0.6; to: 1; duration: 320; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 320; easing.type: Easing.OutCubic }
        }
        remove: Transition {
            NumberAnimation { property: "scale"; to: 0.6; duration: 320; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; to: 0; duration: 320; easing.type: Easing.OutCubic }
        }
        // A view transition cannot drive a SpringAnimation (it never learns the place to go), so
        // moves take the curve of the snappy spring instead: at its damping it overshoots by less
        // than 1 %, and it settles in about 0.4 s.
        // A move can interrupt a tile's entrance: it also finishes growing and fading in.
        move: Transition {
            NumberAnimation { properties: "x,y"; duration: 400; easing.type: Easing.OutCubic }
            NumberAnimation { properties: "scale,opacity"; to: 1; duration: 320 }
        }
        displaced: Transition {
            NumberAnimation { properties: "x,y"; duration: 400; easing.type: Easing.OutCubic }
            NumberAnimation { properties: "scale,opacity"; to: 1; duration: 320 }
        }
    }

    AgentsWidget {
        id: summary

        x: root.isHorizontal ? root.tileCount * root.step : 0
        y: root.isHorizontal ? 0 : root.tileCount * root.step
        agents: root.agents
        onAction: root.toggle()

        Behavior on x {
            SpringAnimation { spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: 0.25 }
        }
        Behavior on y {
            SpringAnimation { spring: Motion.snappy.spring; damping: Motion.snappy.damping; epsilon: 0.25 }
        }
    }
}
