pragma Singleton
import QtQuick

// The system colours of the agents' views, in their dark-scheme values, and the status words those
// colours stand for.
QtObject {
    readonly property color orange: "#ff9f0a"
    readonly property color blue: "#0a84ff"
    readonly property color green: "#30d158"
    readonly property color grey: "#98989d"

    // An AgentStatus raw value's colour: needs input, working, finished, idle.
    function forStatus(status: int): color {
        return status === 0 ? orange : status === 1 ? blue : status === 2 ? green : grey;
    }

    // An AgentStatus raw value's word, as its pill reads it.
    function statusWord(status: int): string {
        return ["Needs you", "Working", "Done", "Idle"][status] ?? "Idle";
    }

    // The two AI tools' colours: their usage tiles and Buddy's notices about them.
    readonly property color claudeTint: Qt.rgba(0.85, 0.47, 0.34, 1)
    readonly property color codexTint: Qt.rgba(0.06, 0.73, 0.56, 1)

    // Secondary text on the dark panel.
    readonly property color secondary: Qt.rgba(0.92, 0.92, 0.96, 0.6)
}
