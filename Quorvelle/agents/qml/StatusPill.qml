import QtQuick
import Quorvelle.Agents

// A session's status as a small capsule in the status colour: a dot (a spinner while working) and
// the word.
Rectangle {
    id: root

    // AgentStatus raw value: needs input, working, finished, idle.
    required property int status

    readonly property color tint: AgentColors.forStatus(root.status)
    readonly property string label: AgentColors.statusWord(root.status)

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.15)

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 4

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.status !== 1
            width: 6
            height: 6
            radius: 3
            color: root.tint
        }

        // The smallest indeterminate progress indicator: a three-quarter ring turning once a second.
        Canvas {
            id: spinner

            anchors.verticalCenter: parent.verticalCenter
            visible: root.status === 1
            width: 10
            height: 10
            onPaint: {
                const ctx = getContext("2d");
                ctx.reset();
                ctx.lineWidth = 1.6;
                ctx.lineCap = "round";
                ctx.strokeStyle = root.tint;
                ctx.beginPath();
                ctx.arc(5, 5, 4, 0, 1.5 * Math.PI);
                ctx.stroke();
            }

            RotationAnimator on rotation {
                running: spinner.visible
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
            }
        }

        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            color: root.tint
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }
}
