import QtQuick
import Quorvelle.Dock.Kit

// A named symbol drawn from the icon font: Symbol { name: "cloud.sun"; size: 24 }
Text {
    id: root
    textFormat: Text.PlainText

    property string name
    property real size: 16

    width: size
    height: size
    text: SymbolTable.glyph(name)
    font.family: SymbolTable.fontFamily
    font.pixelSize: size
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    // A glyph of the icon font means nothing read aloud: the control holding it carries the name.
    Accessible.ignored: true
}
