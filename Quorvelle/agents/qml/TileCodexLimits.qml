import QtQuick
import Quorvelle

// Codex's limits. WidgetView loads it as the room declares it.
CodexLimitsWidget {
    required host
    required property AIUsageModel aiUsage

    usage: aiUsage
}
