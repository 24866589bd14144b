import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Agents

// One session: its tool's icon, the title over the tool, project and detail, and on the right its
// status and how long ago it was last active. Idle sessions are dimmed; a click anywhere counts.
Item {
    id: root

    required property string title
    required property string subtitle
    required property string bundleID
    // The AgentKind raw value, for the icon of our own where the desktop has none.
    property string kind
    required property int status
    property string age

    signal clicked()

    opacity: root.status === 3 ? 0.55 : 1
    implicitHeight: Math.max(30, texts.implicitHeight, trailing.implicitHeight) + 20

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.07)
    }

    AgentIcon {
        id: icon

        objectName: "agentIcon"
        kind: root.kind

        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        desktopID: root.bundleID
    }

    Column {
        id: texts

        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: trailing.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            textFormat: Text.PlainText
            objectName: "title"
            width: parent.width
            text: root.title
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: root.subtitle
            color: AgentColors.secondary
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Column {
        id: trailing

        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        StatusPill {
            anchors.right: parent.right
            status: root.status
        }
        Text {
            textFormat: Text.PlainText
            anchors.right: parent.right
            text: root.age
            color: AgentColors.secondary
            font.pixelSize: 11
        }
    }

    ButtonBase {
        id: area

        anchors.fill: parent
        accessibleName: "Open " + root.title
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()

        PanelToolTip {
            objectName: "titleTip"
            shown: area.hovered && root.title !== ""
            text: root.title
        }
    }
}
