pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The drill-down path as crumbs from the scanned root to the folder shown; a crumb goes back to
// its level and clears the picked item. The last crumb sits in a light capsule.
Item {
    id: root

    required property DiskExplorer explorer

    implicitHeight: 24

    Row {
        id: crumbs

        objectName: "crumbs"
        spacing: 4
        height: parent.height
        width: Math.min(implicitWidth, root.width)
        clip: true

        Repeater {
            model: root.explorer.crumbs

            Row {
                id: crumb

                required property var modelData

                spacing: 4
                height: crumbs.height
                transform: Translate { id: slide }

                // The crumbs are made anew for each path; only the one that just became the end of
                // the path comes in, sliding from the side it was reached from.
                Component.onCompleted: {
                    if (crumb.modelData.isLast && crumb.modelData.offset > 0)
                        entrance.start();
                }

                ParallelAnimation {
                    id: entrance

                    SpringAnimation {
                        target: crumb
                        property: "opacity"
                        from: 0
                        to: 1
                        spring: Motion.snappy.spring
                        damping: Motion.snappy.damping
                        epsilon: Motion.snappy.epsilon
                    }
                    SpringAnimation {
                        target: slide
                        property: "x"
                        from: -8
                        to: 0
                        spring: Motion.snappy.spring
                        damping: Motion.snappy.damping
                        epsilon: Motion.snappy.epsilon
                    }
                }

                Symbol {
                    visible: crumb.modelData.offset > 0
                    name: "chevron.right"
                    size: 9
                    font.bold: true
                    color: SystemColors.tertiaryText
                    anchors.verticalCenter: parent.verticalCenter
                }

                PressStyle {
                    id: press

                    objectName: "crumb"
                    property string crumbID: crumb.modelData.id
                    pressScale: 0.9
                    pressed: tap.pressed
                    width: label.implicitWidth + 16
                    height: 24
                    cornerRadius: 12
                    anchors.verticalCenter: parent.verticalCenter

                    Rectangle {
                        width: press.width
                        height: press.height
                        radius: 12
                        color: crumb.modelData.isLast ? Qt.rgba(1, 1, 1, 0.1) : "transparent"

                        Text {
                            id: label

                            anchors.centerIn: parent
                            text: crumb.modelData.title
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: crumb.modelData.isLast ? Font.DemiBold : Font.Normal
                            color: crumb.modelData.isLast ? "white" : SystemColors.secondaryText
                        }
                    }

                    ButtonBase {
                        id: tap

                        anchors.fill: parent
                        accessibleName: crumb.modelData.title
                        hoverEnabled: false
                        onClicked: root.explorer.goBackTo(crumb.modelData.offset)
                    }
                }
            }
        }
    }
}
