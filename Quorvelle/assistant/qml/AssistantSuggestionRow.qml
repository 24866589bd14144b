import QtQuick
import Quorvelle

// The suggestions as a strip of chips above the field, scrolling sideways when they do not fit.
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

                objectName: "chip" + index
                title: modelData.text
                systemImage: modelData.symbol
                onClicked: root.send(modelData.text)
            }
        }
    }
}
