import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The toast's content: a dark capsule with a symbol, a title and an optional second line, at the top
// centre of the 420 x 90 panel. It drops in from 14 points higher at 85 % size while the presentation
// opens, and leaves the same way.
Item {
    id: root

    required property ToastState toast
    required property Presentation presentation

    readonly property int maxWidth: 340
    // Where no compositor runs, the panel shows only the capsule.
    readonly property Item shapeItem: capsule
    readonly property real shapeRadius: capsule.radius
    // 0 closed, 1 open.
    property real entrance: presentation.isShown ? 1 : 0

    width: 420
    height: 90

    Behavior on entrance {
        enabled: Compositing.active

        SpringAnimation {
            spring: Motion.forShown(root.presentation.isShown).spring
            damping: Motion.forShown(root.presentation.isShown).damping
            epsilon: Motion.show.epsilon
        }
    }

    Rectangle {
        id: capsule

        anchors.horizontalCenter: parent.horizontalCenter
        y: -14 * (1 - root.entrance)
        width: Math.min(row.implicitWidth + 32, root.maxWidth)
        height: row.implicitHeight + 20
        radius: height / 2
        color: Qt.rgba(0.13, 0.13, 0.14, 0.92)
        border.color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 1
        transformOrigin: Item.Top
        scale: 0.85 + 0.15 * root.entrance
        opacity: Math.max(0, Math.min(1, root.entrance))

        Row {
            id: row

            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Symbol {
                id: symbol

                anchors.verticalCenter: parent.verticalCenter
                name: root.toast.systemImage
                size: 17
            }

            Column {
                readonly property real textWidth: root.maxWidth - 32 - symbol.width - row.spacing

                anchors.verticalCenter: parent.verticalCenter
                spacing: 1

                Text {
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, parent.textWidth)
                    text: root.toast.title
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }

                Text {
                    textFormat: Text.PlainText
                    // At least 1 wide: a column skips an item of no width, and an empty detail
                    // still takes its line.
                    width: Math.max(1, Math.min(implicitWidth, parent.textWidth))
                    visible: root.toast.hasDetail
                    text: root.toast.detail
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 11
                    // A failed save's detail names a file, its folder and the reason, the last
                    // being what the user reads for: a long folder wraps rather than cutting it.
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    elide: Text.ElideRight
                    maximumLineCount: 2
                }
            }
        }
    }

    // The symbol bounces once whenever the toast comes or goes.
    Connections {
        target: root.presentation

        function onIsShownChanged() {
            bounce.restart();
        }
    }

    SequentialAnimation {
        id: bounce

        NumberAnimation {
            target: symbol
            property: "scale"
            to: 1.2
            duration: 110
            easing.type: Easing.OutQuad
        }
        SpringAnimation {
            target: symbol
            property: "scale"
            to: 1
            spring: Motion.quick.spring
            damping: Motion.quick.damping
            epsilon: Motion.quick.epsilon
        }
    }
}
