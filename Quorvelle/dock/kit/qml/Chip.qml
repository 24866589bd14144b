import QtQuick
import Quorvelle.Dock.Kit

// The application's capsule toggle: an optional symbol, a title and an optional count. Selected, it
// is a white capsule with black text; otherwise a faint one with text in the primary colour. It is
// reached with Tab like any control of the panels, ringed in the panels' focus blue while it has the
// keyboard, and Space or Return works it as a click does. A screen reader hears a toggle named by
// its title (or by `accessibleName` for a chip with a symbol alone), on while selected.
ButtonBase {
    id: root

    property string title
    property string systemImage
    // A number, or undefined for none.
    property var count
    property bool isSelected: false

    readonly property bool hasCount: count !== undefined && count !== null
    readonly property color foreground: isSelected ? "black" : "white"

    implicitWidth: row.implicitWidth + 22
    implicitHeight: 28
    activeFocusOnTab: true
    ringsFocus: false
    hoverEnabled: false
    accessibleName: root.title
    Accessible.checkable: true
    Accessible.checked: root.isSelected
    Accessible.description: root.hasCount ? String(root.count) : ""

    Rectangle {
        objectName: "chipBackground"
        anchors.fill: parent
        radius: height / 2
        color: root.isSelected ? "white" : Qt.rgba(1, 1, 1, 0.1)
        border.color: root.activeFocus ? PanelStyle.focusRing : "transparent"
        border.width: 2
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 5

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.systemImage.length > 0
            name: root.systemImage
            size: 13
            color: root.foreground
        }

        Text {
            textFormat: Text.PlainText
            objectName: "chipTitle"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.title.length > 0
            text: root.title
            color: root.foreground
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        Text {
            textFormat: Text.PlainText
            objectName: "chipCount"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.hasCount
            text: root.hasCount ? String(root.count) : ""
            color: root.isSelected ? Qt.rgba(0, 0, 0, 0.5) : Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 12
            font.weight: Font.Medium
        }
    }
}
