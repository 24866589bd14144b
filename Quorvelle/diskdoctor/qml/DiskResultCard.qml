import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// What the last move did, in place of the result list until Done: Buddy pleased or sorry, the
// size that moved (or that nothing did), how many items stayed, Open Trash and Done. Shown while
// the model holds a report.
Column {
    id: root

    required property DiskDoctor doctor
    // Buddy's figure, 96 across; given the mood as `status` when it has one. Without one, the badge.
    property Component buddy: BuddyBadge { size: 96 }

    readonly property var card: doctor.reportCard
    // Done when something moved, error when nothing did.
    readonly property int buddyMood: card.moved ? 3 : 6

    spacing: 22

    Loader {
        objectName: "resultBuddy"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 96
        height: 96
        sourceComponent: root.buddy
        onLoaded: {
            if (item.status !== undefined)
                item.status = Qt.binding(() => root.buddyMood);
        }
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        Text {
            objectName: "resultTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.card.title ?? ""
            textFormat: Text.PlainText
            font.pixelSize: 28
            font.weight: Font.Bold
            color: PanelStyle.text
        }

        Text {
            objectName: "resultMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: root.card.message ?? ""
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: SystemColors.secondaryText
        }

        Text {
            objectName: "resultStayed"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text !== ""
            text: root.card.stayed ?? ""
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: SystemColors.orange
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10

        PillButton {
            objectName: "openTrash"
            title: "Open Trash"
            systemImage: "trash"
            onClicked: root.doctor.openTrash()
        }

        PillButton {
            objectName: "done"
            title: "Done"
            isPrimary: true
            onClicked: root.doctor.dismissReport()
        }
    }
}
