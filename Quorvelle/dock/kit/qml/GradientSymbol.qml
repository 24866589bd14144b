import QtQuick
import Quorvelle.Dock.Kit

// A symbol painted with orange, pink, purple and blue from its top leading corner to its bottom
// trailing one: the mark of Ask Buddy wherever a question can be asked.
//     GradientSymbol { name: "apple.intelligence"; size: 16 }
Canvas {
    id: root

    property string name
    property real size: 16

    implicitWidth: size + 2
    implicitHeight: size + 2

    onNameChanged: requestPaint()
    onSizeChanged: requestPaint()

    onPaint: {
        const context = getContext("2d");
        context.reset();
        const gradient = context.createLinearGradient(0, 0, width, height);
        gradient.addColorStop(0, SystemColors.orange);
        gradient.addColorStop(1 / 3, SystemColors.pink);
        gradient.addColorStop(2 / 3, SystemColors.purple);
        gradient.addColorStop(1, SystemColors.blue);
        context.fillStyle = gradient;
        context.font = "600 " + Math.round(root.size) + "px \"" + SymbolTable.fontFamily + "\"";
        context.textAlign = "center";
        context.textBaseline = "middle";
        context.fillText(SymbolTable.glyph(root.name), width / 2, height / 2);
    }
}
