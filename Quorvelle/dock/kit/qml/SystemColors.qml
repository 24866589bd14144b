pragma Singleton
import QtQuick

// The named system colours of the tiles, as a dark desktop shows them, and a lookup by name for
// colours that models hand over by name ("red", "green").
QtObject {
    readonly property color orange: "#ff9f0a"
    readonly property color red: "#ff453a"
    readonly property color mint: "#63e6e2"
    readonly property color yellow: "#ffd60a"
    readonly property color green: "#30d158"
    readonly property color cyan: "#64d2ff"
    readonly property color blue: "#0a84ff"
    readonly property color purple: "#bf5af2"
    readonly property color indigo: "#5e5ce6"
    readonly property color pink: "#ff375f"
    readonly property color teal: "#40cbe0"
    readonly property color gray: "#98989d"
    // Screen Notes' own accent.
    readonly property color screenNotesAccent: Qt.rgba(1.0, 0.32, 0.24, 1)
    // The dim white of secondary lines.
    readonly property color secondaryText: Qt.rgba(1, 1, 1, 0.62)
    // The fainter white of times and other tertiary marks.
    readonly property color tertiaryText: Qt.rgba(1, 1, 1, 0.3)

    // An unknown name gives gray.
    function named(name: string): color {
        const known = { orange, red, mint, yellow, green, cyan, blue, purple, indigo, pink, teal, gray };
        return known[name] ?? gray;
    }
}
