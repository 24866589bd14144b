import QtQuick

// One group of a settings form: an optional header over a rounded plate of rows, the rows parted
// by hairlines.
Column {
    id: root

    property string header
    default property alias rows: plateColumn.data

    spacing: 6

    Text {
        visible: root.header !== ""
        leftPadding: 4
        text: root.header
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Qt.rgba(1, 1, 1, 0.55)
    }

    Rectangle {
        width: root.width
        height: plateColumn.implicitHeight + 12
        radius: 9
        color: Qt.rgba(1, 1, 1, 0.05)
        border.color: Qt.rgba(1, 1, 1, 0.06)
        border.width: 1

        Column {
            id: plateColumn

            x: 12
            y: 6
            width: parent.width - 24
            spacing: 0
        }
    }
}
