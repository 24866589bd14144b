pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Agents

// The sessions in two equal columns, or the empty state. Rows cascade in (each a little after the
// one before, the eleventh and later together) when the panel's content appears, and vanish
// together when it goes.
Item {
    id: root

    required property AgentsModel agents
    required property bool isShown

    // Moves the rows' ages on while the list is on screen.
    property int tick: 0

    Timer {
        interval: 1000
        repeat: true
        running: root.visible && root.agents.sessions.count > 0
        onTriggered: root.tick += 1
    }

    Column {
        anchors.centerIn: parent
        width: parent.width
        visible: root.agents.sessions.count === 0
        spacing: 6

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "sparkles"
            size: 32
            color: AgentColors.secondary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "No agent activity"
            color: "white"
            font.pixelSize: 17
            font.weight: Font.Bold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Sessions from the last 6 hours appear here."
            color: AgentColors.secondary
            font.pixelSize: 13
        }
    }

    Flickable {
        anchors.fill: parent
        visible: root.agents.sessions.count > 0
        clip: true
        contentWidth: width
        contentHeight: grid.height
        boundsBehavior: Flickable.StopAtBounds

        Grid {
            id: grid

            width: parent.width
            columns: 2
            columnSpacing: 10
            rowSpacing: 8

            Repeater {
                model: root.agents.sessions

                delegate: Item {
                    id: cell

                    required property int index
                    required property string sessionID
                    required property string title
                    required property string subtitle
                    required property string bundleID
                    required property string kind
                    required property int status
                    required property date updatedAt

                    // 0 out of sight, 1 in place.
                    property real appear: root.isShown ? 1 : 0

                    width: (grid.width - grid.columnSpacing) / 2
                    height: row.implicitHeight
                    opacity: appear
                    transform: Translate { y: 8 * (1 - cell.appear) }

                    Connections {
                        target: root

                        function onIsShownChanged() {
                            if (root.isShown) {
                                leave.stop();
                                enter.restart();
                            } else {
                                enter.stop();
                                leave.restart();
                            }
                        }
                    }

                    SequentialAnimation {
                        id: enter

                        PauseAnimation { duration: Math.min(cell.index, 10) * 18 }
                        SpringAnimation {
                            target: cell
                            property: "appear"
                            to: 1
                            spring: Motion.content.spring
                            damping: Motion.content.damping
                            epsilon: Motion.content.epsilon
                        }
                    }
                    NumberAnimation {
                        id: leave

                        target: cell
                        property: "appear"
                        to: 0
                        duration: Motion.contentFadeOut
                        easing.type: Easing.OutQuad
                    }

                    AgentRow {
                        id: row

                        anchors.fill: parent
                        title: cell.title
                        subtitle: cell.subtitle
                        bundleID: cell.bundleID
                        kind: cell.kind
                        status: cell.status
                        age: {
                            root.tick; // re-read every second
                            return root.agents.ageText(cell.updatedAt);
                        }
                        onClicked: root.agents.openApp(cell.sessionID)
                    }
                }
            }
        }
    }
}
