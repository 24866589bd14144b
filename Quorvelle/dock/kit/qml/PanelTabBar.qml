pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit

// A row of tabs in the panels' dark look, each a symbol over its label, the chosen one on a light
// rounded plate, centred in the bar.
//     PanelTabBar { tabs: [{ id: "general", label: "General", symbol: "gearshape" }]; current: "general"
//                   onChosen: id => state.tab = id }
Item {
    id: root

    // Objects with id, label and symbol.
    property var tabs: []
    property string current

    signal chosen(string id)

    implicitHeight: 56

    Row {
        anchors.centerIn: parent
        spacing: 4

        Repeater {
            model: root.tabs

            delegate: ButtonBase {
                id: tab

                required property var modelData
                readonly property bool selected: modelData.id === root.current

                objectName: "tab-" + modelData.id
                width: Math.max(64, caption.implicitWidth + 20)
                height: 48
                accessibleName: tab.modelData.label
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTab
                Accessible.checkable: true
                Accessible.checked: tab.selected
                onClicked: root.chosen(tab.modelData.id)

                Rectangle {
                    anchors.fill: parent
                    radius: 7
                    color: tab.selected ? Qt.rgba(1, 1, 1, 0.12) : tab.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                }

                Symbol {
                    y: 6
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: tab.modelData.symbol
                    size: 18
                    color: tab.selected ? "#4da3ff" : Qt.rgba(1, 1, 1, 0.7)
                }

                Text {
                    id: caption

                    // The button itself carries the text for a screen reader.
                    Accessible.ignored: true
                    y: 29
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: tab.modelData.label
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: tab.selected ? PanelStyle.text : Qt.rgba(1, 1, 1, 0.7)
                }
            }
        }
    }
}
