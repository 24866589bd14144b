pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// A drop-down choice in the panels' dark look: a button showing the chosen entry, and a list of
// all entries that opens in a window of its own below it (moved up where the screen ends), so it is
// never cut by a small panel and no click on it reaches the window behind.
//     PanelComboBox { model: cities; textRole: "name"; currentIndex: 2; onActivated: i => choose(i) }
Item {
    id: root

    // An array of entries: objects (shown by `textRole`) or plain texts.
    property var model: []
    property string textRole
    // The chosen entry, or -1 for none (the button then shows `placeholderText`).
    property int currentIndex: -1
    property string placeholderText
    // What a screen reader calls the choice (its label's text); the chosen entry is its value.
    property string accessibleName
    property alias font: label.font
    readonly property int count: model ? model.length : 0
    readonly property string displayText: currentIndex >= 0 && currentIndex < count ? textAt(currentIndex) : ""
    readonly property bool popupOpen: list.isOpen
    readonly property alias popupWindow: list

    // The user chose the entry at `index`.
    signal activated(int index)

    function textAt(index: int): string {
        const entry = root.model[index];
        return root.textRole !== "" && entry !== null && typeof entry === "object" ? String(entry[root.textRole]) : String(entry);
    }

    function openPopup() {
        rows.currentIndex = root.currentIndex;
        // The keyboard stays with the panel (taking it away would close the panel), so the
        // button takes the keys for the list while it is open.
        root.forceActiveFocus();
        list.popup(root, Qt.point(0, root.height + 4));
    }

    function chooseHighlighted() {
        const chosen = rows.currentIndex;
        list.dismiss();
        if (chosen >= 0)
            root.activated(chosen);
    }

    implicitWidth: 170
    implicitHeight: 26
    activeFocusOnTab: true
    font.pixelSize: PanelStyle.smallFontSize

    // The box is what takes the keyboard, so it is what a screen reader hears as focused: named by
    // its label (or, unnamed, by what it shows), the chosen entry its value. A press opens the list
    // as a click does.
    Accessible.role: Accessible.ComboBox
    Accessible.name: root.accessibleName !== "" ? root.accessibleName : label.text
    Accessible.description: root.accessibleName !== "" ? label.text : ""
    Accessible.onPressAction: button.activate()

    Keys.onPressed: function(event) {
        if (!list.isOpen) {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                root.openPopup();
                event.accepted = true;
            }
            return;
        }
        event.accepted = true;
        if (event.key === Qt.Key_Escape)
            list.dismiss();
        else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
            root.chooseHighlighted();
        else if (event.key === Qt.Key_Down)
            rows.currentIndex = Math.min(root.count - 1, rows.currentIndex + 1);
        else if (event.key === Qt.Key_Up)
            rows.currentIndex = Math.max(0, rows.currentIndex - 1);
        else
            event.accepted = false;
    }

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: button.pressed || list.isOpen ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(1, 1, 1, 0.1)
        border.color: root.activeFocus ? PanelStyle.focusRing : "transparent"
        border.width: 1
    }

    Text {
        id: label

        anchors.fill: parent
        leftPadding: 8
        rightPadding: 22
        text: root.displayText !== "" ? root.displayText : root.placeholderText
        textFormat: Text.PlainText
        color: PanelStyle.text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    FontMetrics {
        id: entryMetrics

        font: label.font
    }

    Symbol {
        x: root.width - width - 6
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.up.chevron.down"
        size: 12
        color: Qt.rgba(1, 1, 1, 0.62)
    }

    ButtonBase {
        id: button

        objectName: "button"
        anchors.fill: parent
        // The box itself is the combo box a screen reader reads, and what takes the keyboard.
        Accessible.ignored: true
        activeFocusOnTab: false
        hoverEnabled: false
        // The box rings itself while it has the keyboard.
        ringsFocus: false
        onClicked: list.isOpen ? list.dismiss() : root.openPopup()
    }

    PopupWindow {
        id: list

        objectName: "popupWindow"
        shapeRadius: frame.radius
        // As wide as the button, or wider where an entry needs it (never cut in the list that
        // offers it), up to a width any screen holds.
        width: {
            let widest = 0;
            for (let i = 0; i < root.count; ++i)
                widest = Math.max(widest, entryMetrics.advanceWidth(root.textAt(i)));
            return Math.min(Math.max(root.width, Math.ceil(widest) + 24 + 8 + 2 * frame.padding + 1), 480);
        }

        // Every entry shows; only a list taller than the screen scrolls.
        height: Math.min(rows.contentHeight + 2 * frame.padding, 480)

        Rectangle {
            id: frame

            readonly property real padding: 5

            anchors.fill: parent
            radius: PanelStyle.menuRadius
            color: PanelStyle.menuBackground
            border.color: PanelStyle.menuBorder
            border.width: 1

            ListView {
                id: rows

                objectName: "rows"
                anchors.fill: parent
                anchors.margins: frame.padding
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: root.count
                highlightMoveDuration: 0
                ScrollBar.vertical: PanelScrollBar {}

                delegate: Rectangle {
                    id: row

                    required property int index
                    readonly property bool highlighted: rowArea.hovered || (!rowsHover.hovered && rows.currentIndex === index)

                    width: rows.width
                    height: 24
                    radius: 5
                    color: highlighted ? PanelStyle.highlight : "transparent"

                    Symbol {
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.index === root.currentIndex
                        name: "checkmark"
                        size: 12
                        color: row.highlighted ? PanelStyle.highlightedText : PanelStyle.text
                    }
                    Text {
                        x: 24
                        width: row.width - x - 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.textAt(row.index)
                        textFormat: Text.PlainText
                        font: label.font
                        color: row.highlighted ? PanelStyle.highlightedText : PanelStyle.text
                        elide: Text.ElideRight
                    }
                    ButtonBase {
                        id: rowArea

                        anchors.fill: parent
                        // The arrows move through the rows while the box keeps the keyboard.
                        activeFocusOnTab: false
                        accessibleName: root.textAt(row.index)
                        Accessible.role: Accessible.ListItem
                        Accessible.selectable: true
                        Accessible.selected: row.index === root.currentIndex
                        hoverEnabled: true
                        onClicked: {
                            list.dismiss();
                            root.activated(row.index);
                        }
                    }
                }

                HoverHandler {
                    id: rowsHover
                }
            }
        }
    }
}
