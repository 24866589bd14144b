import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Tools

// The small button beside a tool tile that steps through the tool's modes: a click chooses the
// next one, its context menu any of them. It shows and stores nothing itself: the tile stores the
// chosen index and hands the stored one back as `selection`.
//     ModeButton { label: "{ }"; modes: ["Pretty", "Minify"]; selection: 0; onChosen: index => store(index) }
Item {
    id: root

    required property string label
    // The modes' names, never empty.
    required property list<string> modes
    // The stored index; a value out of range shows as the nearest mode.
    required property int selection

    readonly property var figures: ToolTileFigures.modeButton(modes, selection)
    readonly property string toolTipText: figures.tooltip
    readonly property bool hovered: hover.hovered

    signal chosen(int index)

    objectName: "modes"
    implicitWidth: 34
    implicitHeight: 30

    // Right-clicked in the bar: the modes to choose from.
    function openMenu() {
        menu.popup(root, 0, root.height);
    }

    PressStyle {
        anchors.fill: parent
        pressed: area.pressed
        pressScale: 0.9
        cornerRadius: 8

        Rectangle {
            width: root.width
            height: root.height
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.1)

            RollingText {
                objectName: "modeLabel"
                anchors.centerIn: parent
                text: root.label
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: 9
                font.bold: true
            }
        }
    }

    ButtonBase {
        id: area

        objectName: "modeButton"
        anchors.fill: parent
        accessibleName: root.toolTipText
        hoverEnabled: false
        onClicked: root.chosen(root.figures.next)
    }

    HoverHandler {
        id: hover
    }

    PanelToolTip {
        shown: hover.hovered
        text: root.toolTipText
    }

    PanelMenu {
        id: menu

        objectName: "modeMenu"

        Instantiator {
            model: root.modes
            delegate: PanelMenuItem {
                required property var modelData
                required property int index

                text: modelData
                onTriggered: root.chosen(index)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
