import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Agents

// A notice's round symbol: the rule's symbol in its tint on a disc of the tint at 16 %. Shared by
// the speech bubble (size 30) and the inbox (size 28).
Item {
    id: root

    // A BuddyRule raw value.
    required property string rule
    property real size: 30

    // Symbol and tint per rule; an unknown rule gets the fallback symbol in gray.
    readonly property var look: ({
        agentNeedsInput: ["hand.raised.fill", SystemColors.orange],
        agentFinished: ["checkmark.circle.fill", SystemColors.green],
        agentStopped: ["exclamationmark.triangle.fill", SystemColors.red],
        agentStillWorking: ["ellipsis.circle.fill", SystemColors.purple],
        awayDigest: ["arrow.uturn.backward.circle.fill", SystemColors.purple],
        meetingSoon: ["video.fill", SystemColors.blue],
        meetingStart: ["video.fill", SystemColors.blue],
        claudeLimit: ["gauge.with.dots.needle.67percent", AgentColors.claudeTint],
        codexSession: ["gauge.with.dots.needle.67percent", AgentColors.codexTint],
        codexWeek: ["gauge.with.dots.needle.67percent", AgentColors.codexTint],
        batteryLow: ["battery.25percent", SystemColors.yellow],
        batteryCritical: ["battery.0percent", SystemColors.red],
        diskLow: ["internaldrive.fill", SystemColors.yellow],
        cpuHigh: ["cpu", SystemColors.yellow],
        water: ["drop.fill", SystemColors.cyan],
        focusEnded: ["cup.and.saucer.fill", SystemColors.mint],
        breakOver: ["timer", SystemColors.mint],
        daySummary: ["sun.horizon.fill", SystemColors.orange]
    })[rule] ?? ["", SystemColors.gray]
    readonly property string symbol: look[0]
    readonly property color tint: look[1]

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.16)
    }

    Symbol {
        anchors.centerIn: parent
        name: root.symbol
        size: root.size * 0.43
        font.weight: Font.DemiBold
        color: root.tint
    }
}
