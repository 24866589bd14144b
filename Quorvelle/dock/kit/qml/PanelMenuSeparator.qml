import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit

// The thin line between groups of a PanelMenu.
MenuSeparator {
    topPadding: 4
    bottomPadding: 4
    leftPadding: 8
    rightPadding: 8

    contentItem: Rectangle {
        implicitWidth: 40
        implicitHeight: 1
        color: PanelStyle.separator
    }
}
