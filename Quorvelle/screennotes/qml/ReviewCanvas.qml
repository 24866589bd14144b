pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.ScreenNotes

// The current capture fitted into the editor with its highlights and numbered pins over it. With
// the pin tool a click adds a pin and hands its note the keyboard; with the highlight tool a drag
// of 3 points or more draws a highlight. A pin dragged 10 points or more follows the pointer with
// either tool; a right click deletes a mark. Every mark is an item of its own fed by a row model, so
// a drag moves one item and the picture is not drawn again.
Item {
    id: canvas

    required property ScreenNotesModel model
    // The pin whose note has the keyboard; its badge draws selected.
    property string focusedPin
    // The highlight being drawn, in fractions of the picture; null when none.
    property var draft: null

    // A pin was clicked or added: its note is to take the keyboard ("" when none was added).
    signal focusPin(string pinId)

    readonly property bool pinTool: canvas.model.toolName === "pin"

    // Escape during a highlight drag: the rectangle being drawn goes, and the rest of that drag draws
    // nothing. False when no highlight is being drawn, so the key keeps its other meanings.
    function cancelDrawing(): bool {
        if (!hitArea.dragging || hitArea.abandoned)
            return false;
        hitArea.abandoned = true;
        canvas.draft = null;
        return true;
    }

    AnnotatedCaptureItem {
        id: picture

        objectName: "capture"
        anchors.fill: parent
        model: canvas.model
        marks: false
        cornerRadius: 8
    }

    // The keyboard's way to a note: the picture is a control of the window's Tab order, and Space
    // or Return (or a screen reader's press) pins a note in its middle, whose field then takes
    // the keyboard, as a click pins one where it falls. It takes no pointer: clicks go to the
    // picture below.
    Item {
        id: keyboardPin

        objectName: "addNoteByKeys"
        x: overlay.x
        y: overlay.y
        width: overlay.width
        height: overlay.height
        z: 1
        activeFocusOnTab: true

        function addNote() {
            canvas.focusPin(canvas.model.addPin(Qt.point(overlay.width / 2, overlay.height / 2), overlay.area));
        }

        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Add a note in the middle of the capture")
        Accessible.onPressAction: keyboardPin.addNote()
        Keys.onPressed: event => {
            if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                return;
            event.accepted = true;
            if (!event.isAutoRepeat)
                keyboardPin.addNote();
        }

        FocusRing {
            cornerRadius: 8
        }
    }

    Item {
        id: overlay

        objectName: "captureOverlay"
        x: picture.pictureRect.x
        y: picture.pictureRect.y
        width: picture.pictureRect.width
        height: picture.pictureRect.height
        clip: true

        readonly property size area: Qt.size(width, height)

        MouseArea {
            id: hitArea

            objectName: "hitArea"
            anchors.fill: parent

            property point start
            property bool dragging: false
            // The drag was given up with Escape; it draws nothing until the button is let go.
            property bool abandoned: false

            onPressed: mouse => {
                start = Qt.point(mouse.x, mouse.y);
                dragging = false;
                abandoned = false;
            }
            onPositionChanged: mouse => {
                if (canvas.pinTool || abandoned)
                    return;
                if (!dragging && Math.hypot(mouse.x - start.x, mouse.y - start.y) < 3)
                    return;
                dragging = true;
                canvas.draft = canvas.model.spanning(start, Qt.point(mouse.x, mouse.y), overlay.area);
            }
            onReleased: {
                // The last drawn rectangle counts, not where the pointer let go; the review drops
                // one thinner than its minimum.
                if (dragging && !abandoned && canvas.draft)
                    canvas.model.addHighlight(canvas.draft);
                canvas.draft = null;
            }
            onCanceled: {
                canvas.draft = null;
                dragging = false;
            }
            onClicked: mouse => {
                if (!canvas.pinTool || dragging || abandoned)
                    return;
                canvas.focusPin(canvas.model.addPin(Qt.point(mouse.x, mouse.y), overlay.area));
            }
        }

        Repeater {
            model: ReviewRowsModel {
                model: canvas.model
                kind: "highlights"
            }

            delegate: HighlightBoxItem {
                required property int highlightIndex
                required property real normX
                required property real normY
                required property real normWidth
                required property real normHeight

                objectName: "highlight"
                x: normX * overlay.width
                y: normY * overlay.height
                width: normWidth * overlay.width
                height: normHeight * overlay.height
                lineWidth: 2.5
                // With the pin tool clicks pass through to the picture, and no menu is offered.
                enabled: !canvas.pinTool

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    onClicked: {
                        highlightMenu.index = parent.highlightIndex;
                        highlightMenu.popup();
                    }
                }
            }
        }

        HighlightBoxItem {
            objectName: "draft"
            visible: canvas.draft !== null
            x: canvas.draft ? canvas.draft.x * overlay.width : 0
            y: canvas.draft ? canvas.draft.y * overlay.height : 0
            width: canvas.draft ? canvas.draft.width * overlay.width : 0
            height: canvas.draft ? canvas.draft.height * overlay.height : 0
            lineWidth: 2.5
        }

        Repeater {
            model: ReviewRowsModel {
                model: canvas.model
                kind: "pins"
            }

            // The badge is a child: a role named like one of its own properties would hide it.
            delegate: Item {
                id: mark

                required property string pinId
                required property int number
                required property real normX
                required property real normY

                objectName: "pin"
                width: badge.width
                height: badge.height
                x: normX * overlay.width - width / 2
                y: normY * overlay.height - height / 2

                PinBadgeItem {
                    id: badge

                    objectName: "pinBadge"
                    size: 26
                    number: mark.number
                    isSelected: canvas.focusedPin === mark.pinId
                }

                MouseArea {
                    objectName: "pinArea"
                    anchors.centerIn: parent
                    width: badge.size
                    height: badge.size
                    acceptedButtons: Qt.LeftButton | Qt.RightButton

                    property point pressedAt
                    property bool moving: false

                    onPressed: mouse => {
                        pressedAt = mapToItem(overlay, mouse.x, mouse.y);
                        moving = false;
                    }
                    onPositionChanged: mouse => {
                        if (!(mouse.buttons & Qt.LeftButton))
                            return;
                        // Measured in the picture's own space, so the badge moving under the
                        // pointer does not disturb the measure; the centre follows the pointer.
                        const at = mapToItem(overlay, mouse.x, mouse.y);
                        if (!moving && Math.hypot(at.x - pressedAt.x, at.y - pressedAt.y) < 10)
                            return;
                        moving = true;
                        canvas.model.movePin(mark.pinId, at, overlay.area);
                    }
                    onClicked: mouse => {
                        if (mouse.button === Qt.RightButton) {
                            pinMenu.pinId = mark.pinId;
                            pinMenu.popup();
                        } else if (!moving) {
                            canvas.focusPin(mark.pinId);
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        x: picture.pictureRect.x
        y: picture.pictureRect.y
        width: picture.pictureRect.width
        height: picture.pictureRect.height
        radius: 8
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.1)
        border.width: 1
    }

    PanelMenu {
        id: highlightMenu

        objectName: "highlightMenu"

        property int index: -1

        PanelMenuItem {
            text: qsTr("Delete Highlight")
            onTriggered: canvas.model.deleteHighlight(highlightMenu.index)
        }
    }

    PanelMenu {
        id: pinMenu

        objectName: "pinMenu"

        property string pinId

        PanelMenuItem {
            text: qsTr("Delete Note")
            onTriggered: canvas.model.deletePin(pinMenu.pinId)
        }
    }
}
