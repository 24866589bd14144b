import QtQuick
import Quorvelle

// The coding agents' sessions; a click opens their panel. The tile of WidgetView, which loads it by name.
AgentsGroup {
    required property WidgetView host

    agents: host.context.agents
    isHorizontal: host.isHorizontal
    onToggle: host.context.toggleAgents()
}
