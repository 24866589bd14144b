import QtQuick
import Quorvelle.Dock.Kit

// A round symbol button on a faint white disc, with a tooltip:
//     CircleButton { systemImage: "xmark"; help: "Close"; onClicked: presentation.requestDismiss() }
ButtonBase {
    id: root

    property string systemImage
    property string help

    accessibleName: root.help
    activeFocusOnTab: true
    focusRingRadius: width / 2
    implicitWidth: 28
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.1)
    }

    Symbol {
        anchors.centerIn: parent
        name: root.systemImage
        size: 12
        font.weight: Font.DemiBold
    }

    PanelToolTip {
        shown: root.hovered && root.help !== ""
        text: root.help
    }
}
