pragma Singleton
import QtQuick

// The four ready-made questions of the empty state and of the chips above the field, in order.
QtObject {
    readonly property var list: [
        { symbol: "sparkles", text: "What are my agents doing?" },
        { symbol: "timer", text: "Add the Focus Timer" },
        { symbol: "cpu", text: "Add the CPU and Battery widgets" },
        { symbol: "laptopcomputer", text: "Switch to the Laptop profile" }
    ]
}
