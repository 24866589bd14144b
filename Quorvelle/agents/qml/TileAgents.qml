import QtQuick
import Quorvelle.Agents

// The coding agents' sessions; a click opens their panel. WidgetView loads it as the room declares it.
AgentsGroup {
    required host
    required agents

    isHorizontal: host.isHorizontal
    onToggle: host.context.act("agents.toggle")
}
