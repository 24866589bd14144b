import QtQuick
import Quorvelle.Dock.Kit

// The round action button at the right end of a tile (to-do, shortcuts, folder): a bold white
// symbol on a tinted disc 30 points across. It pops whenever `trigger` changes. Its click is its
// own: a tile that holds one answers ownsPress() for it, so the bar's click on the tile (opening
// the widget's settings) does not run.
//     TileRoundButton { symbol: "checkmark"; tint: SystemColors.blue; help: "Done"; trigger: count; action: () => ... }
ButtonBase {
    id: root

    property string symbol
    property color tint: SystemColors.blue
    property string help
    property var trigger
    // A function without arguments; run once per click.
    property var action: null

    implicitWidth: 30
    implicitHeight: 30

    accessibleName: root.help
    onClicked: {
        if (typeof root.action === "function")
            root.action();
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.tint
    }

    Symbol {
        anchors.centerIn: parent
        name: root.symbol
        size: 11
        color: "white"
        font.bold: true
    }

    PanelToolTip {
        objectName: "help"
        shown: root.hovered && root.help !== ""
        text: root.help
    }

    PopOnTap {
        target: root
        trigger: root.trigger
    }
}
