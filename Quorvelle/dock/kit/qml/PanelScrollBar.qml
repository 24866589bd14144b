import QtQuick
import QtQuick.Controls.Basic

// A slim scroll bar for our dark panels: a light rounded thumb, shown only while the content moves
// or the pointer is over it.
ScrollBar {
    id: root

    padding: 2
    minimumSize: 0.1

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: root.pressed ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(1, 1, 1, 0.35)
        opacity: root.policy === ScrollBar.AlwaysOn || root.active && root.size < 1 ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 200 }
        }
    }

    background: Item {}
}
