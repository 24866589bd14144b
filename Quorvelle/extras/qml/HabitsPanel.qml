import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Extras

// The habits widget's settings: a field that adds a habit (five at most) and one row per habit with
// its last seven days, its current and best streaks, a check for today and a delete button. Every
// change goes to the habit store at once, which saves it.
FocusScope {
    id: root

    required property HabitStore habits

    readonly property bool isFull: habits.items.length >= 5
    // Worked out at each change of the list; the panel has no timer of its own.
    readonly property var rows: ExtraPanelFigures.habitRows(habits.items, new Date())

    // Return also lands here at the limit: the store refuses the habit, and the field empties anyway.
    function add() {
        root.habits.add(field.text);
        field.text = "";
    }

    implicitWidth: 308
    implicitHeight: 286

    AddField {
        id: field

        objectName: "addField"
        width: parent.width
        placeholder: root.isFull ? "Five habits at most" : "New habit, like 💧 Water or Read"
        isDisabled: root.isFull
        onAdd: root.add()
    }

    Text {
        objectName: "emptyHint"
        y: field.height + 10 + 4
        width: parent.width
        visible: root.habits.items.length === 0
        text: "Add up to five things to do each day. Start a name with an emoji to show it on the tile."
        wrapMode: Text.Wrap
        color: SystemColors.secondaryText
        font.pixelSize: 11
    }

    PanelList {
        objectName: "habitList"
        y: field.height + 10
        width: parent.width
        height: parent.height - y
        model: KeyedRows { entries: root.rows }

        delegate: ListRow {
            id: row

            required property var entry

            objectName: "habitRow"
            width: ListView.view.width
            title: row.entry.name
            detail: row.entry.detail
            leading: Component {
                CheckButton {
                    isDone: row.entry.isDone
                    tint: SystemColors.green
                    help: row.entry.isDone ? "Done today" : "Mark done today"
                    // Named by its habit, as every habit's check would read the same.
                    accessibleName: "Mark " + row.entry.name + " done today"
                    onClicked: root.habits.toggle(row.entry.id, new Date())
                }
            }
            onDeleteRequested: root.habits.remove(row.entry.id)
        }
    }
}
