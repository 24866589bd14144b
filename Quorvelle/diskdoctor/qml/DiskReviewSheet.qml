pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Controls
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The confirmation before anything goes to the Trash, modal over the window while the model's
// `isReviewing` is set: how much moves, whether the user's own files are among it, the selected
// size per group, Cancel (or Escape) and Move to Trash. Its Move is the window's only way to start
// a move; the other move buttons only open this sheet.
Controls.Popup {
    id: root

    required property DiskDoctor doctor

    readonly property var rows: doctor.reviewRows
    readonly property bool ownFiles: doctor.selectsOwnFiles
    // The cleaner is there and idle, and something that may move is selected.
    readonly property bool canMove: doctor.canTrash && rows.length > 0

    function move() {
        if (root.canMove)
            root.doctor.trashSelected();
    }

    // Centred over the item it is declared in, which is meant to be the whole window.
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 420
    padding: 28
    modal: true
    focus: true
    // Opens only once it is in a window, where a popup can show.
    visible: doctor.isReviewing && parent !== null && parent.Window.window !== null
    // A sheet is left by its buttons or Escape, not by a click beside it.
    closePolicy: Controls.Popup.CloseOnEscape
    // A screen reader names the sheet by its question as the keyboard comes into it: on the
    // popup's own item, which is what reads as the dialog (a popup takes no Accessible itself).
    Component.onCompleted: root.contentItem.parent.Accessible.name = Qt.binding(() => title.text)
    // The sheet takes the keyboard on Cancel, the answer that moves nothing, so a Return meant for
    // the window never moves files; Tab goes between its two buttons and stays with them. Closed,
    // it gives the keyboard back to what had it (the button that asked for the review).
    property Item keyboardBefore: null
    onAboutToShow: root.keyboardBefore = root.parent ? root.parent.Window.activeFocusItem : null
    onOpened: cancel.forceActiveFocus(Qt.TabFocusReason)
    // The sheet's own opening can leave the keyboard on the sheet itself (a window in which
    // nothing had it): it goes on to Cancel, where Tab and Return work.
    onActiveFocusChanged: {
        if (root.activeFocus && !cancel.activeFocus && !moveButton.activeFocus)
            cancel.forceActiveFocus(Qt.TabFocusReason);
    }
    onClosed: {
        doctor.isReviewing = false;
        const before = root.keyboardBefore;
        root.keyboardBefore = null;
        if (before && before.visible && before.enabled)
            before.forceActiveFocus(Qt.PopupFocusReason);
    }

    background: Rectangle {
        radius: 12
        color: Qt.rgba(0.08, 0.08, 0.08, 1)
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    contentItem: Column {
        spacing: 20

        Column {
            width: parent.width
            spacing: 6

            Text {
                id: title

                objectName: "sheetTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Move " + TileFigures.byteCount(root.doctor.selectedBytes) + " to the Trash?"
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.weight: Font.Bold
                color: PanelStyle.text
            }

            Text {
                objectName: "sheetMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.ownFiles ? "Some of these are your own files. You can put them back from the Trash."
                                    : "Apps and tools make these again. You can put them back from the Trash."
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: SystemColors.secondaryText
            }
        }

        Rectangle {
            width: parent.width
            height: breakdown.implicitHeight + 8
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.05)

            Column {
                id: breakdown

                y: 4
                width: parent.width

                Repeater {
                    model: root.rows

                    delegate: Item {
                        id: line

                        required property var modelData

                        objectName: "review-" + modelData.group
                        width: breakdown.width
                        height: Math.max(nameText.implicitHeight, 20) + 18

                        Row {
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10

                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                name: line.modelData.symbol
                                size: 13
                                color: SystemColors.blue
                            }

                            Text {
                                id: nameText

                                anchors.verticalCenter: parent.verticalCenter
                                text: line.modelData.title
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: PanelStyle.text
                            }
                        }

                        Text {
                            textFormat: Text.PlainText
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            text: TileFigures.byteCount(line.modelData.bytes)
                            font.pixelSize: 13
                            color: SystemColors.secondaryText
                        }
                    }
                }
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            PillButton {
                id: cancel

                objectName: "cancel"
                title: "Cancel"
                KeyNavigation.tab: moveButton.enabled ? moveButton : cancel
                KeyNavigation.backtab: moveButton.enabled ? moveButton : cancel
                onClicked: root.doctor.isReviewing = false
            }

            PillButton {
                id: moveButton

                objectName: "move"
                title: root.doctor.isTrashing ? "Moving…" : "Move to Trash"
                systemImage: "trash.fill"
                isPrimary: true
                enabled: root.canMove
                opacity: enabled ? 1 : 0.5
                KeyNavigation.tab: cancel
                KeyNavigation.backtab: cancel
                onClicked: root.move()
            }
        }
    }
}
