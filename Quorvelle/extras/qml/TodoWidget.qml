import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The to-do tile: how many tasks are open, the first in large type and the next in small, and a
// round button that checks the first one off. A click elsewhere on the tile opens its settings.
Item {
    id: root

    required property TodoStore todos

    readonly property var pending: todos.pending
    readonly property int openCount: pending.length
    readonly property int doneCount: todos.items.length - openCount
    readonly property color tint: SystemColors.blue

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // A press on the button belongs to the button, not to the tile's click.
    function ownsPress(x: real, y: real): bool {
        return button.visible && button.contains(button.mapFromItem(root, x, y));
    }

    DockTile {
        id: frame

        fixedWidth: 180

        Row {
            spacing: 8

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: root.openCount === 0 ? 152 : 114
                spacing: 3

                CardHeader {
                    objectName: "header"
                    symbol: "checkmark.circle.fill"
                    title: root.openCount === 0 ? "To-Do" : "To-Do · " + root.openCount + " open"
                    tint: root.tint
                }
                Text {
                    objectName: "first"
                    width: parent.width
                    // Titles are the user's own text, never markup.
                    textFormat: Text.PlainText
                    text: root.openCount > 0 ? root.pending[0].title
                        : root.todos.items.length > 0 ? "All done" : "Nothing to do"
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
                TileCaption {
                    objectName: "second"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.openCount >= 2 ? "Then: " + root.pending[1].title : "Click to add a task"
                }
            }

            TileRoundButton {
                id: button

                objectName: "checkButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.openCount > 0
                // The task first when the tile was drawn: the click checks off exactly that one,
                // found by its identifier, even if the list changed since.
                readonly property string firstID: root.openCount > 0 ? root.pending[0].id : ""

                symbol: "checkmark"
                tint: root.tint
                help: root.openCount > 0 ? "Done: " + root.pending[0].title : ""
                // Read aloud, "Done: Buy milk" tells a state the task is not in: the button is
                // named by what it does, as the panel's checks are.
                accessibleName: root.openCount > 0 ? "Mark " + root.pending[0].title + " as done" : ""
                trigger: root.doneCount
                action: () => root.todos.toggle(firstID)
            }
        }
    }
}
