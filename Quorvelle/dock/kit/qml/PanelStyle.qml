pragma Singleton
import QtQuick

// The look of the controls that open over our dark panels (menus, pickers, tooltips, text fields,
// scroll bars): one set of colours and sizes, whatever the desktop's own theme is.
QtObject {
    // Menus and pickers: a near-opaque dark card with a faint rim, so they read over any panel.
    readonly property color menuBackground: Qt.rgba(0.15, 0.15, 0.16, 0.98)
    readonly property color menuBorder: Qt.rgba(1, 1, 1, 0.12)
    readonly property real menuRadius: 8
    // The row under the pointer or the keyboard: white text on the accent blue.
    readonly property color highlight: "#0a64d6"
    readonly property color highlightedText: "white"
    readonly property color text: Qt.rgba(1, 1, 1, 0.92)
    readonly property color disabledText: Qt.rgba(1, 1, 1, 0.42)
    readonly property color separator: Qt.rgba(1, 1, 1, 0.12)

    readonly property color tooltipBackground: Qt.rgba(0.11, 0.11, 0.12, 0.96)

    // Text fields: white at 8 % in a rounded rectangle, ringed in blue while typing.
    readonly property color fieldBackground: Qt.rgba(1, 1, 1, 0.08)
    readonly property color fieldBorder: Qt.rgba(1, 1, 1, 0.14)
    readonly property color focusRing: "#0a84ff"
    readonly property color placeholder: Qt.rgba(1, 1, 1, 0.4)
    readonly property color selection: Qt.rgba(0.04, 0.52, 1, 0.55)

    readonly property int fontSize: 13
    readonly property int smallFontSize: 12
}
