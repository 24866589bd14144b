import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Clock
import Quorvelle.Extras

// The countdown's settings: a preview of what the tile shows, redrawn every minute, the event's
// title and its date. Every edit is written at once to the keys the tile reads.
Column {
    id: root

    required property TimeTileSettings settings

    readonly property var preview: ExtraPanelFigures.countdownPreview(timeline.date, settings.countdownDate,
                                                                      settings.countdownTitle)
    readonly property string dateText: ExtraPanelFigures.countdownField(timeline.date, settings.countdownDate)

    width: 308
    spacing: 10
    // The title has the keyboard as soon as the panel shows, once the popover placed it; selected
    // whole, as a desktop's fields are when the keyboard comes to them, so a title typed replaces it.
    Component.onCompleted: Qt.callLater(() => {
        // Gone already when the popover turned to another kind meanwhile.
        if (!titleField)
            return;
        titleField.forceActiveFocus();
        titleField.selectAll();
    })

    LiveTimeline {
        id: timeline

        interval: 60
    }

    Well {
        width: parent.width

        Column {
            spacing: 2

            RollingText {
                objectName: "previewText"
                text: root.preview.text
                color: "white"
                font.pixelSize: 28
                font.bold: true
            }

            Text {
                objectName: "previewCaption"
                width: 284
                text: root.preview.caption
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: SystemColors.secondaryText
                font.pixelSize: 11
            }
        }
    }

    PanelRow {
        width: parent.width

        Text {
            text: "Title"
            color: "white"
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        Item { Layout.fillWidth: true }

        TextInput {
            id: titleField

            // Never asks the clipboard on the main thread (see PasteGuard).
            PasteGuard.enabled: true

            objectName: "titleField"
            // The label beside a field is a text of its own; the field carries it for a screen reader.
            Accessible.role: Accessible.EditableText
            Accessible.name: "Title"
            // Tab goes between the title and the date, as between the fields of any form.
            activeFocusOnTab: true
            Layout.preferredWidth: 180
            Layout.preferredHeight: 22
            verticalAlignment: TextInput.AlignVCenter
            horizontalAlignment: TextInput.AlignRight
            text: root.settings.countdownTitle
            color: "white"
            selectionColor: PanelStyle.selection
            selectedTextColor: "white"
            font.pixelSize: 12
            clip: true
            selectByMouse: true
            onTextEdited: root.settings.countdownTitle = text

            FocusRing {
                cornerRadius: 4
            }

            Text {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignRight
                visible: titleField.text === ""
                text: "Holiday"
                color: PanelStyle.placeholder
                font: titleField.font
            }
        }
    }

    PanelRow {
        width: parent.width

        Text {
            text: "Date"
            color: "white"
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        Item { Layout.fillWidth: true }

        PanelTextField {
            id: dateField

            objectName: "dateField"
            Accessible.name: "Date"
            Layout.preferredWidth: 140
            Layout.preferredHeight: 22
            topPadding: 0
            bottomPadding: 0
            font.pixelSize: 12
            horizontalAlignment: TextInput.AlignRight
            maximumLength: 40
            text: root.dateText
            // A typed date is written when it is one; the field then shows the stored date again.
            // Text that is none stays as typed, to be mended, and the line below says why.
            onEditingFinished: {
                const seconds = ExtraPanelFigures.countdownSeconds(text);
                dateProblem.text = seconds === undefined
                    ? ExtraPanelFigures.countdownProblem(text, timeline.date, root.settings.countdownDate)
                    : dateProblem.note;
                if (seconds === undefined)
                    return;
                root.settings.countdownDate = seconds;
                text = Qt.binding(() => root.dateText);
            }
            onTextEdited: dateProblem.text = dateProblem.note
        }
    }

    // The panel's note; while a typed date is refused, why, in its place.
    Text {
        id: dateProblem

        objectName: "dateProblem"
        readonly property string note: "The tile shows whole days, then hours and minutes on the last day."

        width: parent.width
        text: note
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: text === note ? SystemColors.secondaryText : SystemColors.red
        font.pixelSize: 10
    }
}
