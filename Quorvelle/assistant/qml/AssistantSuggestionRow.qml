pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Assistant

// The suggestions as a strip of chips above the field, scrolling sideways when they do not fit.
// Only chips wholly in sight show: one the edge would cut waits, faded out, until the strip is
// scrolled to it, so no suggestion is ever read half.
Flickable {
    id: root

    signal send(string text)

    implicitHeight: 28
    contentWidth: chips.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: chips

        spacing: 6

        Repeater {
            model: AssistantSuggestions.list

            delegate: Chip {
                required property var modelData
                required property int index

                // Wholly between the strip's edges at its scroll position.
                readonly property bool isWhole: x - root.contentX >= -0.5 && x + width - root.contentX <= root.width + 0.5

                objectName: "chip" + index
                opacity: isWhole ? 1 : 0
                enabled: isWhole
                title: modelData.text
                systemImage: modelData.symbol
                onClicked: root.send(modelData.text)

                Behavior on opacity {
                    NumberAnimation { duration: Motion.contentFadeOut }
                }
            }
        }
    }
}
