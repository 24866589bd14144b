import QtQuick
import QtQuick.Controls.Basic
import Quorvelle

// A scrolling column of sections, the grouped form every pane is built of.
Flickable {
    id: root

    default property alias sections: column.data

    contentWidth: width
    contentHeight: column.implicitHeight + 40
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: PanelScrollBar {}

    Column {
        id: column

        x: 24
        y: 20
        width: root.width - 48
        spacing: 18
    }
}
