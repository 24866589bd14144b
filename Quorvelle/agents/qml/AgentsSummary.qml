import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Agents

// One line of counts: how many sessions need the user (only when any do), are working and are done.
Row {
    id: root

    required property AgentsModel agents

    spacing: 12

    component Count: Row {
        required property string symbol
        required property color tint
        required property string label

        spacing: 4

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: parent.symbol
            size: 12
            color: parent.tint
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: parent.label
            color: parent.tint
            font.pixelSize: 12
            font.weight: Font.Medium
        }
    }

    Count {
        visible: root.agents.needsInputCount >= 1
        symbol: "hand.raised.fill"
        tint: AgentColors.orange
        label: root.agents.needsInputCount + " need you"
    }
    Count {
        symbol: "circle.dotted"
        tint: AgentColors.blue
        label: root.agents.workingCount + " working"
    }
    Count {
        symbol: "checkmark.circle.fill"
        tint: AgentColors.green
        label: root.agents.finishedCount + " done"
    }
}
