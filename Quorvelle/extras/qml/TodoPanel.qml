import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Extras

// The to-do widget's settings: the "New task" field, which has the keyboard as soon as the panel
// shows, the tasks with their checks and delete buttons, the number still open and "Clear Done".
// Every change goes to the to-do store at once, which saves it.
FocusScope {
    id: root

    required property TodoStore todos

    readonly property int doneCount: todos.items.length - todos.pending.length

    // Blank text is the store's to ignore; the field empties either way.
    function add() {
        root.todos.add(field.text);
        field.text = "";
    }

    implicitWidth: 308
    implicitHeight: 326

    AddField {
        id: field

        objectName: "addField"
        width: parent.width
        placeholder: "New task"
        onAdd: root.add()
    }

    Text {
        objectName: "emptyHint"
        y: field.height + 10 + 4
        width: parent.width
        visible: root.todos.items.length === 0
        text: "Type a task and press Return. The bar shows the next one."
        wrapMode: Text.Wrap
        color: SystemColors.secondaryText
        font.pixelSize: 11
    }

    PanelList {
        objectName: "todoList"
        y: field.height + 10
        width: parent.width
        height: footer.y - 10 - y
        model: KeyedRows { entries: root.todos.items }

        delegate: ListRow {
            id: row

            required property var entry

            objectName: "todoRow"
            width: ListView.view.width
            title: row.entry.title
            isDimmed: row.entry.isDone
            leading: Component {
                CheckButton {
                    isDone: row.entry.isDone
                    tint: SystemColors.blue
                    help: row.entry.isDone ? "Mark as not done" : "Mark as done"
                    // Named by its task: a list of checks all called "Mark as done" tells none apart.
                    accessibleName: "Mark " + row.entry.title + " as done"
                    onClicked: root.todos.toggle(row.entry.id)
                }
            }
            onDeleteRequested: root.todos.remove(row.entry.id)
        }
    }

    Item {
        id: footer

        y: parent.height - height
        width: parent.width
        height: 22

        Text {
            textFormat: Text.PlainText
            objectName: "openCount"
            anchors.verticalCenter: parent.verticalCenter
            text: root.todos.pending.length + " open"
            color: SystemColors.secondaryText
            font.pixelSize: 10
        }

        SettingsTextButton {
            objectName: "clearDone"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: 22
            text: "Clear Done"
            enabled: root.doneCount > 0
            onClicked: root.todos.clearDone()
        }
    }
}
