pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The habits tile: one circle per habit, marked for today with a click; the header shows the best
// current streak. Without habits it invites the user to set them up, and a click anywhere on it
// opens the habits panel (the bar's click on the tile).
Item {
    id: root

    required property HabitStore habits
    // The moment a click records: the current date, not the tick's, which lags up to a minute.
    property var now: () => new Date()

    // The model's values take part in the expressions: a compiled binding drops a read whose value
    // it does not use, and then does not follow that value.
    readonly property var circles: ExtraTileFigures.habitCircles(habits.items, timeline.date)
    readonly property int tileWidth: ExtraTileFigures.habitsWidth(circles.length)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // A press on a circle belongs to the circle, not to the tile's click.
    function ownsPress(x: real, y: real): bool {
        for (let i = 0; i < row.children.length; ++i) {
            const circle = row.children[i];
            if (circle.objectName === "habitCircle" && circle.contains(circle.mapFromItem(root, x, y)))
                return true;
        }
        return false;
    }

    LiveTimeline {
        id: timeline

        interval: 60
    }

    DockTile {
        id: frame

        fixedWidth: root.tileWidth

        Column {
            width: root.tileWidth - 24
            spacing: 4

            CardHeader {
                objectName: "header"
                symbol: "checklist"
                title: ExtraTileFigures.habitsTitle(root.habits.items, timeline.date)
                tint: SystemColors.green
            }

            Text {
                objectName: "empty"
                visible: root.circles.length === 0
                width: parent.width
                text: "Add a habit"
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            TileCaption {
                objectName: "emptyHint"
                visible: root.circles.length === 0
                width: parent.width
                text: "Click to set up to five"
            }

            Row {
                id: row

                visible: root.circles.length > 0
                spacing: 4

                // By position, so a circle lives on across ticks and changes (and pops) in place.
                Repeater {
                    model: root.circles.length

                    HabitCircle {
                        required property int index

                        habit: root.circles[index]
                        toggle: () => root.habits.toggle(habit.id, root.now())
                    }
                }
            }
        }
    }
}
