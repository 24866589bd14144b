import QtQuick
import Quorvelle.Agents

// Claude Code's usage. WidgetView loads it as the room declares it.
ClaudeUsageWidget {
    required host
    required property AIUsageModel aiUsage

    usage: aiUsage
}
