pragma ComponentBehavior: Bound
import QtQuick

// A line of text whose changed characters roll upward into place, as a counter counting up: the
// old character leaves at the top while the new one comes in from below. Characters that stay the
// same stand still.
//     RollingText { text: "7:05 PM"; color: "white"; font.pixelSize: 21 }
Row {
    id: root

    property string text
    property color color: "white"
    property font font
    // Rolls the other way, as a countdown does: the new character comes in from above.
    property bool downward: false

    // Read as the one text it shows; its cells, a character each, say nothing on their own.
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    Repeater {
        // One cell per character; a change of length rebuilds the cells without rolling.
        model: root.text.length

        Item {
            id: cell

            objectName: "cell"

            required property int index
            readonly property string character: root.text.charAt(index)
            property string shown: character
            property string previous: ""
            // 0 when a roll begins, 1 when the new character stands in place.
            property real progress: 1

            width: current.implicitWidth
            height: current.implicitHeight
            clip: true

            // The whole text is bound, so every cell hears of every change; only a new character rolls.
            // A cell that is just being made shows its character without rolling.
            property bool isMade: false

            Component.onCompleted: isMade = true
            onCharacterChanged: {
                if (!isMade || character === shown)
                    return;
                previous = shown;
                shown = character;
                roll.restart();
            }

            NumberAnimation {
                id: roll

                target: cell
                property: "progress"
                from: 0
                to: 1
                duration: 350
                easing.type: Easing.OutCubic
            }

            Text {
                id: current
                textFormat: Text.PlainText
                Accessible.ignored: true

                y: (root.downward ? -1 : 1) * (1 - cell.progress) * cell.height
                text: cell.shown
                color: root.color
                font: root.font
            }

            Text {
                textFormat: Text.PlainText
                Accessible.ignored: true
                y: (root.downward ? 1 : -1) * cell.progress * cell.height
                visible: cell.progress < 1
                text: cell.previous
                color: root.color
                font: root.font
            }
        }
    }
}
