import QtQuick
import Quorvelle.Dock.Kit

// A small round symbol button of the settings panes (the stepper's minus and plus); no hover look.
ButtonBase {
    id: root

    property string systemImage
    // The tooltip; none when empty.
    property string help

    accessibleName: root.help
    activeFocusOnTab: true
    focusRingRadius: width / 2
    hoverEnabled: root.help !== ""
    implicitWidth: 26
    implicitHeight: 26
    opacity: enabled ? 1 : 0.35

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.1)
    }

    Symbol {
        anchors.centerIn: parent
        name: root.systemImage
        size: 11
        font.weight: Font.Bold
    }

    PanelToolTip {
        shown: root.hovered && root.help !== ""
        text: root.help
    }
}
