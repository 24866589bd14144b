import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.Translate

// The pull-down that picks a language: a capsule with the title and a chevron; its entries are the
// engine's languages by name, loaded afresh each time it opens, after "Detect Language" where allowed.
ButtonBase {
    id: root

    required property TranslatePanel panel
    required property string title
    property bool allowsDetect: false

    signal chosen(string identifier)

    implicitHeight: 30
    implicitWidth: 120

    accessibleName: root.title
    Accessible.role: Accessible.ButtonMenu
    hoverEnabled: false
    activeFocusOnTab: true
    focusRingRadius: height / 2
    onClicked: root.open()

    function open() {
        root.panel.loadLanguages();
        menu.popup(0, root.height + 4);
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.08)
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        spacing: 6

        Text {
            objectName: "menuTitle"
            width: Math.min(implicitWidth, parent.width - chevron.width - parent.spacing)
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }

        Symbol {
            id: chevron

            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.down"
            size: 9
            font.weight: Font.Bold
            color: SystemColors.secondaryText
        }
    }

    // The detection entry and its divider are taken out of a menu without detection rather than
    // hidden: a hidden entry would still take the keyboard, and choose "auto" as a target.
    Component.onCompleted: {
        if (root.allowsDetect)
            return;
        for (const entry of [detectEntry, detectDivider]) {
            for (let i = 0; i < menu.count; ++i) {
                if (menu.itemAt(i) === entry) {
                    menu.takeItem(i).visible = false;
                    break;
                }
            }
        }
    }

    PanelMenu {
        id: menu

        objectName: "languageMenu"

        PanelMenuItem {
            id: detectEntry

            text: "Detect Language"
            onTriggered: root.chosen("auto")
        }

        PanelMenuSeparator {
            id: detectDivider
        }

        Instantiator {
            model: root.panel.languages

            delegate: PanelMenuItem {
                required property var modelData

                text: modelData.name
                onTriggered: root.chosen(modelData.identifier)
            }

            onObjectAdded: (index, object) => menu.insertItem(index + (root.allowsDetect ? 2 : 0), object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
