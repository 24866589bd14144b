import QtQuick
import Quorvelle.Dock.Kit

// The icon of an agent's application as the desktop has it; where it has none (Claude Code has no
// desktop entry on Linux, the others may not be installed), a symbol of our own per agent kind in
// the kind's colour, so sessions of different agents can be told apart.
AppIconItem {
    // The AgentKind raw value: "claudeCode", "codex", "cursor" or "antigravity".
    property string kind

    readonly property var kindLooks: ({
        claudeCode: { symbol: "terminal", color: SystemColors.orange },
        codex: { symbol: "curlybraces", color: SystemColors.mint },
        cursor: { symbol: "cursorarrow", color: SystemColors.cyan },
        antigravity: { symbol: "rocket", color: SystemColors.purple }
    })
    readonly property var look: kindLooks[kind] ?? null

    fallbackSymbol: look ? look.symbol : ""
    fallbackColor: look ? look.color : SystemColors.gray
}
