import QtQuick
import Quorvelle

// The application's capsule toggle: an optional symbol, a title and an optional count. Selected, it
// is a white capsule with black text; otherwise a faint one with text in the primary colour. It is
// reached with Tab like any control of the panels, ringed in the panels' focus blue while it has the
// keyboard, and Space or Return works it as a click does.
Item {
    id: root

    property string title
    property string systemImage
    // A number, or undefined for none.
    property var count
    property bool isSelected: false
    signal clicked()

    readonly property bool hasCount: count !== undefined && count !== null
    readonly property color foreground: isSelected ? "black" : "white"

    implicitWidth: row.implicitWidth + 22
    implicitHeight: 28
    activeFocusOnTab: true

    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true;
            if (!event.isAutoRepeat)
                root.clicked();
        }
    }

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

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
