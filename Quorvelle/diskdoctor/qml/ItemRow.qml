import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// One item of an open finding card: its check box when the finding's items may go to the Trash,
// its title and age, its size, and "Show in Files". The tick is the model's selection, so every
// row and card showing the item agrees.
Item {
    id: root

    required property DiskDoctor doctor
    // A map of `path`, `title`, `bytes` and `age` (empty without a date).
    required property var item
    required property bool canCheck

    // The binding reads `selection`, so it follows every change of it.
    readonly property bool isSelected: doctor.selection.indexOf(item.path) >= 0

    implicitWidth: 300
    implicitHeight: Math.max(texts.implicitHeight, 16) + 6

    CheckBox {
        id: check

        objectName: "itemCheck"
        accessibleName: root.item.title
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        visible: root.canCheck
        width: visible ? implicitWidth : 0
        checkState: root.isSelected ? Qt.Checked : Qt.Unchecked
        onClicked: root.doctor.toggle(root.item.path)
    }

    Column {
        id: texts

        anchors.left: check.right
        anchors.leftMargin: root.canCheck ? 8 : 0
        anchors.right: size.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter

        Text {
            objectName: "itemTitle"
            width: parent.width
            text: root.item.title
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font.pixelSize: 12 // 11.5, to the nearest whole pixel
            color: PanelStyle.text
        }

        Text {
            objectName: "itemAge"
            visible: root.item.age !== ""
            width: parent.width
            text: root.item.age
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 10
            color: SystemColors.tertiaryText
        }
    }

    Text {
        id: size

        anchors.right: reveal.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: TileFigures.byteCount(root.item.bytes)
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: SystemColors.secondaryText
    }

    PressStyle {
        id: reveal

        objectName: "reveal"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        pressed: revealArea.pressed
        pressScale: 0.9

        Symbol {
            width: 16
            height: 16
            name: "magnifyingglass"
            size: 10
            font.weight: Font.DemiBold
            color: SystemColors.tertiaryText
        }

        ButtonBase {
            id: revealArea

            accessibleName: "Show in Files"
            width: 16
            height: 16
            hoverEnabled: true
            onClicked: root.doctor.reveal(root.item.path)

            PanelToolTip {
                shown: revealArea.hovered
                text: "Show in Files"
            }
        }
    }
}
