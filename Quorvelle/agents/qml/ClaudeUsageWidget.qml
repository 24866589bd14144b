import QtQuick
import Quorvelle.Dock
import Quorvelle.Agents

// Claude's plan limits when the status-line hook delivers them, else the tokens of the running
// 5-hour block from the local logs, else today's tokens. Read-only; redrawn every 30 seconds, when
// a window's reset may have come, and whenever the usage model publishes.
BarTile {
    id: root

    required property AIUsageModel usage

    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight

    LiveTimeline {
        id: timeline

        interval: 30
    }

    AIUsageTile {
        id: figures

        usage: root.usage
        now: timeline.date
    }

    AIUsageCard {
        id: card

        content: figures
        symbol: "sparkle"
        tint: AgentColors.claudeTint
        tileWidth: 150
    }
}
