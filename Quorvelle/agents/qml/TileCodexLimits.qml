import QtQuick
import Quorvelle.Agents

// Codex's limits. WidgetView loads it as the room declares it.
CodexLimitsWidget {
    required host
    required property AIUsageModel aiUsage

    usage: aiUsage
}
