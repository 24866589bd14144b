import QtQuick
import Quorvelle.Dock.Kit

// A converted value in a tool panel: 22 points semibold with figures of even width, on one line,
// shrinking down to 60 % of that before it is cut, and selectable for copying.
//     PanelResultText { width: 200; text: figures.text }
TextEdit {
    id: root

    readonly property real fullSize: 22

    readOnly: true
    selectByMouse: true
    color: "white"
    selectionColor: PanelStyle.selection
    wrapMode: TextEdit.NoWrap
    clip: true
    font.pixelSize: Math.max(fullSize * 0.6, Math.min(fullSize, fullSize * width / Math.max(1, measure.implicitWidth)))
    font.weight: Font.DemiBold

    // The text at its full size, to know how far it must shrink.
    Text {
        id: measure
        textFormat: Text.PlainText

        visible: false
        text: root.text
        font.pixelSize: root.fullSize
        font.weight: Font.DemiBold
    }
}
