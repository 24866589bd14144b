import QtQuick
import Quorvelle.Dock.Kit

// The shelf's menu that removes groups of clips at once, undoably. Pinned clips and clips in a
// collection always stay.
CircleButton {
    id: root

    required property var clipboard

    objectName: "clearButton"
    systemImage: "trash"
    help: qsTr("Clear clips")
    onClicked: menu.popup(root, 0, root.height + 4)

    PanelMenu {
        id: menu

        objectName: "clearMenu"

        PanelMenuItem {
            text: qsTr("Clear All")
            onTriggered: root.clipboard.clear("all")
        }
        PanelMenuItem {
            text: qsTr("Clear Older Than a Day")
            onTriggered: root.clipboard.clear("olderThanDay")
        }
        PanelMenuItem {
            text: qsTr("Clear Older Than a Week")
            onTriggered: root.clipboard.clear("olderThanWeek")
        }
        PanelMenuItem {
            objectName: "clearKindItem"
            // Only while the shelf shows one kind of clip.
            visible: root.clipboard.clearKindTitle.length > 0
            height: visible ? implicitHeight : 0
            text: root.clipboard.clearKindTitle
            onTriggered: root.clipboard.clear("matching")
        }
        PanelMenuSeparator {}
        PanelMenuItem {
            text: qsTr("Pinned clips and collections stay.")
            enabled: false
        }
    }
}
