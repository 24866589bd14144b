import QtQuick
import Quorvelle.Dock.Kit

// A round three-way check box. `checkState` (an Item's `state` names its states already) is a
// Qt.CheckState: Qt.Checked (ticked), Qt.Unchecked or
// Qt.PartiallyChecked (some of the items it stands for are ticked); the model's isGroupSelected and
// isAllSelected give it in that form. It never changes itself: `clicked` asks the host to change
// the model, and the new state comes back through the binding. Its host names it for a screen
// reader after what it selects.
ButtonBase {
    id: root

    // Tab reaches every control of the window, as in any window of the desktop.
    activeFocusOnTab: true

    property int checkState: Qt.Unchecked

    hoverEnabled: false
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: root.checkState === Qt.Checked
    Accessible.checkStateMixed: root.checkState === Qt.PartiallyChecked

    readonly property string symbolName: checkState === Qt.Checked ? "checkmark.circle.fill"
                                       : checkState === Qt.PartiallyChecked ? "minus.circle.fill" : "circle"

    // The icon font draws its circle in about 5/6 of the em; 19 gives the circle of a 16 point box.
    implicitWidth: 18
    implicitHeight: 18

    PressStyle {
        anchors.fill: parent
        pressed: root.pressed
        pressScale: 0.9
        cornerRadius: width / 2

        Symbol {
            id: glyph

            objectName: "checkSymbol"
            width: root.width
            height: root.height
            name: root.symbolName
            size: 19
            color: root.checkState === Qt.Unchecked ? Qt.rgba(1, 1, 1, 0.3) : SystemColors.blue
        }
    }

    // The new symbol takes the old one's place by growing in from a smaller size, faded.
    onSymbolNameChanged: replace.restart()

    ParallelAnimation {
        id: replace

        NumberAnimation { target: glyph; property: "scale"; from: 0.6; to: 1; duration: 220; easing.type: Easing.OutBack }
        NumberAnimation { target: glyph; property: "opacity"; from: 0.2; to: 1; duration: 160 }
    }
}
