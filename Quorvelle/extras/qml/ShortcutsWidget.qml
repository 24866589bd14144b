import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The shortcuts tile: the chosen shortcut's name and a round play button that runs it. While the
// run lasts the button shows an hourglass, the tile says "Running…" and further clicks start
// nothing. A click elsewhere on the tile opens its settings, where the shortcut is chosen.
Item {
    id: root

    // The chosen shortcut's name; empty when none is chosen.
    property string name: ""
    // Starts the run: a function taking a function that it calls once the run is over; the tile
    // does not look at the outcome. Null runs nothing.
    property var run: null
    // The tile's own: from the click until the run is over, and how many runs it started.
    property bool isRunning: false
    property int runs: 0

    readonly property bool hasName: name !== ""
    readonly property color tint: Qt.rgba(0.95, 0.3, 0.45, 1)

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // A press on the button belongs to the button, not to the tile's click.
    function ownsPress(x: real, y: real): bool {
        return button.visible && button.contains(button.mapFromItem(root, x, y));
    }

    function start() {
        if (root.isRunning)
            return;
        root.runs += 1;
        root.isRunning = true;
        let over = false;
        const finish = () => {
            // Once per run, whatever the run calls.
            if (over)
                return;
            over = true;
            root.isRunning = false;
        };
        if (typeof root.run === "function")
            root.run(finish);
        else
            finish();
    }

    DockTile {
        id: frame

        fixedWidth: 180

        Row {
            spacing: 8

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: root.hasName ? 114 : 152
                spacing: 3

                CardHeader {
                    objectName: "header"
                    symbol: "square.stack.3d.up.fill"
                    title: "Shortcut"
                    tint: root.tint
                }
                Text {
                    objectName: "nameLine"
                    width: parent.width
                    // The name of a file of the user's: never markup.
                    textFormat: Text.PlainText
                    text: root.hasName ? root.name : "Choose one"
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
                TileCaption {
                    objectName: "statusLine"
                    width: parent.width
                    text: root.isRunning ? "Running…" : root.hasName ? "Click ▶ to run" : "Click to pick a shortcut"
                }
            }

            TileRoundButton {
                id: button

                objectName: "runButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.hasName
                symbol: root.isRunning ? "hourglass" : "play.fill"
                tint: root.tint
                help: "Run " + root.name
                trigger: root.runs
                action: () => root.start()
            }
        }
    }
}
