import QtQuick
import QtQuick.Controls.Basic
import Quorvelle.Dock.Kit
import Quorvelle.ScreenNotes

// The notes of the whole review, a section per capture in page order: the capture's header (a
// click shows it), then a row per pin with its number, its note as typed and a delete button, or a
// hint while the capture has none. Typing goes straight into the review; a row with the keyboard
// is the editor's selection.
Rectangle {
    id: list

    required property ScreenNotesModel model
    // The pin whose note has the keyboard.
    property string focusedPin

    // A note took the keyboard, or lost it ("").
    signal focusPin(string pinId)
    // Escape in a note: the keyboard goes back to the window, where the next Escape closes it.
    signal leaveNote()

    implicitWidth: 290
    color: Qt.rgba(0.09, 0.09, 0.09, 1)

    // The focused note's row is made and in view, so its field can take the keyboard.
    onFocusedPinChanged: {
        const row = rowsModel.rowOfPin(list.focusedPin);
        if (row >= 0)
            rows.positionViewAtIndex(row, ListView.Contain);
    }

    Item {
        id: header

        x: 16
        y: 16
        width: parent.width - 32
        height: Math.max(title.implicitHeight, count.implicitHeight)

        Text {
            id: title

            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Notes")
            color: PanelStyle.text
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }

        Text {
            id: count
            textFormat: Text.PlainText

            objectName: "noteCount"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: String(list.model.pinCount)
            color: SystemColors.secondaryText
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    ListView {
        id: rows

        objectName: "noteRows"
        x: 16
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: parent.width - 32
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: PanelScrollBar {
            policy: rows.contentHeight > rows.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        model: ReviewRowsModel {
            id: rowsModel

            model: list.model
            kind: "notes"
        }

        delegate: Item {
            id: row

            required property string rowKind
            required property string pinId
            required property string pageId
            required property int number
            required property string note
            required property int pageNumber
            required property bool isCurrent

            width: rows.width
            height: part.y + part.height
            objectName: row.rowKind

            Loader {
                id: part

                // A capture's header has 8 points above it, except the first.
                y: row.rowKind === "header" && row.pageNumber > 1 ? 8 : 0
                width: parent.width
                sourceComponent: row.rowKind === "header" ? headerPart : row.rowKind === "hint" ? hintPart : notePart
            }

            Component {
                id: headerPart

                Text {
                    textFormat: Text.PlainText
                    objectName: "captureHeader"
                    text: qsTr("Capture %1").arg(row.pageNumber).toUpperCase()
                    color: row.isCurrent ? SystemColors.screenNotesAccent : SystemColors.secondaryText
                    font.pixelSize: 10
                    font.weight: Font.Bold

                    ButtonBase {
                        anchors.fill: parent
                        hoverEnabled: false
                        accessibleName: qsTr("Show capture %1").arg(row.pageNumber)
                        onClicked: list.model.showPage(row.pageId)
                    }
                }
            }

            Component {
                id: hintPart

                Text {
                    objectName: "emptyHint"
                    text: qsTr("Click the capture to add a note.")
                    color: SystemColors.secondaryText
                    font.pixelSize: 11
                    wrapMode: Text.Wrap
                }
            }

            Component {
                id: notePart

                Item {
                    objectName: "noteRow"
                    height: Math.max(22, field.y + field.height) + 16

                    readonly property bool focused: list.focusedPin === row.pinId

                    // Setting the focus anywhere (a pin added on the canvas) puts the cursor here.
                    onFocusedChanged: if (focused && !field.activeFocus) field.forceActiveFocus()
                    Component.onCompleted: if (focused) field.forceActiveFocus()

                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: Qt.rgba(1, 1, 1, parent.focused ? 0.1 : 0.05)
                    }

                    PinBadgeItem {
                        objectName: "noteBadge"
                        x: 8 + (22 - width) / 2
                        y: 8 + (22 - height) / 2
                        size: 22
                        number: row.number
                        isSelected: parent.focused
                    }

                    TextEdit {
                        id: field

                        // Never asks the clipboard on the main thread (see PasteGuard).
                        PasteGuard.enabled: true
                        // A note on a capture, not a document: megabytes laid out here would hold
                        // the application for seconds. Qt's own bound for its one-line fields.
                        PasteGuard.limit: 32767

                        objectName: "noteField"
                        Accessible.role: Accessible.EditableText
                        Accessible.name: qsTr("Note %1").arg(row.number)
                        Accessible.multiLine: true
                        x: 8 + 22 + 8
                        y: 8 + 3
                        width: parent.width - x - 8 - 20 - 8
                        text: row.note
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        color: PanelStyle.text
                        selectionColor: PanelStyle.focusRing
                        font.pixelSize: 12
                        selectByMouse: true
                        // The whole text as typed, line breaks and spaces included.
                        onTextChanged: if (text !== row.note) list.model.setText(row.pinId, text)
                        Keys.onEscapePressed: event => {
                            event.accepted = true;
                            list.leaveNote();
                        }
                        onActiveFocusChanged: {
                            if (activeFocus)
                                list.focusPin(row.pinId);
                            else if (list.focusedPin === row.pinId)
                                list.focusPin("");
                        }

                        Text {
                            visible: field.length === 0 && field.preeditText.length === 0
                            text: qsTr("Note")
                            color: Qt.rgba(1, 1, 1, 0.3)
                            font: field.font
                        }
                    }

                    Item {
                        objectName: "deleteNote"
                        x: parent.width - 8 - 20
                        y: 8
                        width: 20
                        height: 20

                        Symbol {
                            anchors.centerIn: parent
                            name: "xmark"
                            size: 9
                            font.weight: Font.Bold
                            color: SystemColors.secondaryText
                        }

                        ButtonBase {
                            id: deleteArea

                            anchors.fill: parent
                            accessibleName: qsTr("Delete this note")
                            hoverEnabled: true
                            onClicked: list.model.deletePin(row.pinId)

                            PanelToolTip {
                                shown: deleteArea.hovered
                                text: qsTr("Delete this note")
                            }
                        }
                    }
                }
            }
        }
    }
}
