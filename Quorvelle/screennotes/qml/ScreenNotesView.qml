import QtQuick
import Quorvelle

// The content of the Screen Notes window: the current page's capture with its marks, on the
// window's dark grey, and the question before a review with notes is closed.
Item {
    id: root

    required property ScreenNotesController controller
    required property ScreenNotesModel model

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.06, 0.06, 0.06, 1)
    }

    AnnotatedCaptureItem {
        objectName: "capture"
        anchors.fill: parent
        anchors.margins: 16
        model: root.model
        pinSize: 26
    }

    SettingsConfirmation {
        objectName: "closeConfirmation"
        visible: root.controller.confirmingClose
        title: qsTr("Close this review?")
        message: qsTr("Its captures and notes are not kept. Export the review first to send it.")
        actionText: qsTr("Close Review")
        onConfirmed: root.controller.answerClose(true)
        onCancelled: root.controller.answerClose(false)
    }
}
