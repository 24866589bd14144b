import QtQuick
import Quorvelle.Dock
import Quorvelle.Agents

// Codex's 5-hour and weekly rate-limit percentages from its session logs. Read-only; redrawn every
// 30 seconds, when a window's reset may have come, and whenever the usage model publishes.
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
        isCodex: true
        now: timeline.date
    }

    AIUsageCard {
        id: card

        content: figures
        symbol: "chevron.left.forwardslash.chevron.right"
        tint: AgentColors.codexTint
        tileWidth: 132
    }
}
