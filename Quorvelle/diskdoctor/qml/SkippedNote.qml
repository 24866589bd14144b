import QtQuick
import Quorvelle.Dock.Kit

// Says how many folders the scan could not read. What a scan may read here is the folders' own
// permissions, with no access to grant in the settings, so the note only states the count.
Rectangle {
    id: root

    required property int count

    implicitWidth: 332
    implicitHeight: Math.max(label.implicitHeight, 14) + 20
    radius: 12
    color: Qt.rgba(SystemColors.orange.r, SystemColors.orange.g, SystemColors.orange.b, 0.08)

    Symbol {
        id: lock

        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "lock.fill"
        size: 12
        color: SystemColors.orange
    }

    Text {
        id: label

        objectName: "skippedText"
        anchors.left: lock.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("%1 could not be read.").arg(Plural.count(root.count, qsTr("folder"), qsTr("folders")))
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: SystemColors.secondaryText
    }
}
