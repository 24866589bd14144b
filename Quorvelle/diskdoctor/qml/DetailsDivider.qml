import QtQuick
import Quorvelle.Dock.Kit

// The line between the details screen's header and columns: the panels' separator with white at
// 6 % over it. Horizontal by default; `vertical` stands it up between two columns.
Item {
    id: root

    property bool vertical: false

    implicitWidth: root.vertical ? 1 : 0
    implicitHeight: root.vertical ? 0 : 1

    Rectangle {
        anchors.fill: parent
        color: PanelStyle.separator
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(1, 1, 1, 0.06)
    }
}
