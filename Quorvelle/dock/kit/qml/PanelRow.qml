import QtQuick
import QtQuick.Layouts

// A framed row of a settings panel: a label and its control side by side, centred vertically, on
// faint white with rounded corners. A filler item between them pushes the control to the right.
//     PanelRow { width: parent.width; Text { text: "Title" } Item { Layout.fillWidth: true } PanelTextField {} }
Item {
    id: root

    default property alias content: row.data

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.05)
    }

    RowLayout {
        id: row

        x: 12
        y: 8
        width: Math.max(0, root.width - 24)
        height: Math.max(0, root.height - 16)
    }
}
