import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit

// A one-line text field in the panels' dark look: light text on a faint fill, ringed as every
// control is while it has the keyboard.
TextField {
    id: root

    // Never asks the clipboard on the main thread (see PasteGuard).
    PasteGuard.enabled: true

    // What a screen reader calls the field (its label's text, else its placeholder); what it holds
    // is its value.
    property string accessibleName

    Accessible.name: root.accessibleName !== "" ? root.accessibleName : root.placeholderText

    implicitHeight: 28
    leftPadding: 8
    rightPadding: 8
    font.pixelSize: PanelStyle.fontSize
    color: PanelStyle.text
    placeholderTextColor: PanelStyle.placeholder
    selectionColor: PanelStyle.selection
    selectedTextColor: "white"

    background: Rectangle {
        implicitWidth: 120
        radius: 7
        color: PanelStyle.fieldBackground
        border.color: PanelStyle.fieldBorder
        border.width: 1

        FocusRing {
            control: root
            cornerRadius: 7
        }
    }
}
