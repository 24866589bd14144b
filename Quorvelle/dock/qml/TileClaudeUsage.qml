import QtQuick
import Quorvelle

// Claude Code's usage. The tile of WidgetView, which loads it by name.
ClaudeUsageWidget {
    required property WidgetView host

    usage: host.context.aiUsage
}
