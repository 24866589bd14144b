import QtQuick
import Quorvelle

// Codex's limits. The tile of WidgetView, which loads it by name.
CodexLimitsWidget {
    required property WidgetView host

    usage: host.context.aiUsage
}
