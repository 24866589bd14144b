import QtQuick
import Quorvelle.Dock.Kit

// How careful to be with a finding: "Safe" in green, "Review" in yellow, "Careful" in orange, on a
// capsule of the same colour at 14 %. `risk` is the rule's risk by name.
Rectangle {
    id: root

    property string risk: "safe"

    readonly property color tint: risk === "careful" ? SystemColors.orange
                                : risk === "review" ? SystemColors.yellow : SystemColors.green

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 2
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)

    Text {
        id: label

        anchors.centerIn: parent
        text: root.risk === "careful" ? "Careful" : root.risk === "review" ? "Review" : "Safe"
        textFormat: Text.PlainText
        font.pixelSize: 10 // 9.5, to the whole pixel
        font.weight: Font.Bold
        color: root.tint
    }
}
