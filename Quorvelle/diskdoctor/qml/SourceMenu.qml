import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The header's menu for another scan: the home folder, a folder the user chooses, or one of the
// mounted volumes (listed afresh each time the menu opens).
Item {
    id: root

    required property DiskDoctor doctor
    required property string title

    signal chooseFolder()

    // The volumes as [{path, title}], read when the menu opens.
    property var volumes: []

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    function volumeList(): var {
        if (typeof root.doctor.volumeSourceList === "function")
            return root.doctor.volumeSourceList();
        return [];
    }

    Button {
        id: button

        objectName: "sourceMenuButton"
        // Its name for a screen reader; the label below draws it.
        text: root.title
        padding: 0
        leftPadding: 10
        rightPadding: 10
        implicitHeight: 24
        onClicked: {
            root.volumes = root.volumeList();
            menu.popup(button, 0, button.height + 2);
        }

        contentItem: Text {
            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            radius: 6
            color: button.down ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(1, 1, 1, 0.12)
            border.color: Qt.rgba(1, 1, 1, 0.14)
            border.width: 1

            FocusRing {
                control: button
                cornerRadius: 6
            }
        }
    }

    PanelMenu {
        id: menu

        objectName: "sourceMenu"

        PanelMenuItem {
            text: qsTr("Home")
            onTriggered: root.doctor.scanHome()
        }

        PanelMenuItem {
            text: qsTr("Choose Folder…")
            onTriggered: root.chooseFolder()
        }

        PanelMenuSeparator {}

        PanelMenuItem {
            text: qsTr("Volumes")
            enabled: false
        }
    }

    Instantiator {
        model: root.volumes

        delegate: PanelMenuItem {
            required property var modelData

            text: modelData.title
            onTriggered: root.doctor.start(modelData.path, modelData.title)
        }

        onObjectAdded: (index, object) => menu.insertItem(4 + index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
