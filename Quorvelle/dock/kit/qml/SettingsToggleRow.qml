import QtQuick
import Quorvelle.Dock.Kit

// A row of a settings section: a label and a switch at the right end. The switch shows `checked`
// only: a click asks through `toggled`, and what the model then holds is what shows, so a change
// the model refuses flips back.
Item {
    id: root

    property alias text: toggle.text
    property bool checked

    signal toggled(bool checked)

    width: parent ? parent.width : implicitWidth
    implicitHeight: 36

    PanelSwitch {
        id: toggle

        objectName: root.objectName + "Switch"
        Accessible.name: root.text
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        checked: root.checked
        onToggled: {
            root.toggled(checked);
            checked = Qt.binding(() => root.checked);
        }
    }
}
