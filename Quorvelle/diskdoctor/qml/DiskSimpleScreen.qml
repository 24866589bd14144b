import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.DiskDoctor

// The simple screen: one centred column, at most 520 wide, that leads through a scan. Start:
// Buddy, one sentence, the last failure in orange and "Scan" with its sources. Scanning: Buddy, the
// scan ring and "Cancel". Done: the report card while the model holds a report, else the result
// list (what can be freed, the groups, the move button and "Show details"). Each phase fades out
// and the next fades in; each keeps its own Buddy.
Item {
    id: root

    required property DiskDoctor doctor

    // The model's phases, in its order.
    readonly property int phaseStart: 0
    readonly property int phaseScanning: 2
    readonly property int phaseDone: 3

    // "Choose Folder…" in the sources menu.
    signal chooseFolder()

    component PhaseContent: Loader {
        id: phase

        required property bool isCurrent

        anchors.centerIn: parent
        width: Math.min(520, root.width) - 96
        active: isCurrent || opacity > 0.01
        visible: active
        opacity: isCurrent ? 1 : 0
        Behavior on opacity {
            SpringAnimation {
                spring: Motion.content.spring
                damping: Motion.content.damping
                epsilon: Motion.content.epsilon
            }
        }
    }

    PhaseContent {
        objectName: "startPhase"
        isCurrent: root.doctor.phase === root.phaseStart
        sourceComponent: Column {
            spacing: 28

            DoctorBuddy {
                anchors.horizontalCenter: parent.horizontalCenter
                doctor: root.doctor
                status: 0
                size: 120
            }

            Text {
                width: parent.width
                text: qsTr("Buddy finds what you can safely clean.")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.weight: Font.Medium
                color: "white"
            }

            Text {
                objectName: "failure"
                width: parent.width
                visible: root.doctor.summary !== undefined && root.doctor.summary !== null
                text: visible ? root.doctor.summary : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: SystemColors.orange
            }

            BigButton {
                objectName: "scan"
                anchors.horizontalCenter: parent.horizontalCenter
                title: qsTr("Scan")
                onClicked: root.doctor.scanHome()
            }

            // The other sources: the home folder, a chosen folder, the mounted volumes.
            SourceMenu {
                anchors.horizontalCenter: parent.horizontalCenter
                doctor: root.doctor
                title: qsTr("Sources")
                onChooseFolder: root.chooseFolder()
            }
        }
    }

    PhaseContent {
        objectName: "scanningPhase"
        isCurrent: root.doctor.phase === root.phaseScanning
        sourceComponent: Column {
            spacing: 28

            DoctorBuddy {
                anchors.horizontalCenter: parent.horizontalCenter
                doctor: root.doctor
                status: 1
                size: 96
            }

            ScanRing {
                anchors.horizontalCenter: parent.horizontalCenter
                bytes: root.doctor.progressBytes
                isAnalyzing: root.doctor.isAnalyzing
            }

            TextButton {
                objectName: "cancel"
                anchors.horizontalCenter: parent.horizontalCenter
                title: qsTr("Cancel")
                onClicked: root.doctor.cancelScan()
            }
        }
    }

    PhaseContent {
        objectName: "reportPhase"
        isCurrent: root.doctor.phase === root.phaseDone && root.doctor.hasReport
        sourceComponent: DiskResultCard {
            doctor: root.doctor
            // The card sets the mood: 3 when something moved, 6 when nothing did.
            buddy: Component {
                DoctorBuddy {
                    doctor: root.doctor
                    status: 3
                    size: 96
                }
            }
        }
    }

    PhaseContent {
        objectName: "resultsPhase"
        isCurrent: root.doctor.phase === root.phaseDone && !root.doctor.hasReport
        // A long summary makes the list taller than the window: it scrolls then, rather than
        // pushing Buddy out at the top and "Show details" out at the bottom.
        height: Math.min(root.height, item ? item.contentHeight : 0)
        sourceComponent: Flickable {
            id: resultsScroll

            objectName: "resultsScroll"
            contentWidth: width
            contentHeight: results.implicitHeight
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            // Over the list, not in it: the edge that fades says the result goes on past it.
            ScrollEdgeFade {
                objectName: "resultsFade"
                parent: resultsScroll
                anchors.fill: parent
                z: 1
                flickable: resultsScroll
                color: Qt.rgba(0.06, 0.06, 0.06, 1)
            }

            Column {
                id: results

                readonly property bool hasSelection: root.doctor.selectedCount > 0

                width: parent.width
                spacing: 24

                Column {
                    width: parent.width
                    spacing: 8

                    DoctorBuddy {
                        anchors.horizontalCenter: parent.horizontalCenter
                        doctor: root.doctor
                        status: 3
                        size: 72
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "freeable"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: TileFigures.byteCount(root.doctor.freeableBytes) + qsTr(" you can free")
                        font.pixelSize: 30
                        font.weight: Font.Bold
                        color: "white"
                    }

                    Text {
                        objectName: "headline"
                        width: parent.width
                        text: root.doctor.headline
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: SystemColors.secondaryText
                    }
                }

                DiskResultGroups {
                    width: parent.width
                    visible: root.doctor.groupRows.length > 0
                    doctor: root.doctor
                }

                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 12

                    BigButton {
                        objectName: "move"
                        anchors.horizontalCenter: parent.horizontalCenter
                        title: root.doctor.selectedBytes < 1 ? qsTr("Move to Trash")
                            : qsTr("Move %1 to Trash").arg(TileFigures.byteCount(root.doctor.selectedBytes))
                        enabled: results.hasSelection
                        opacity: results.hasSelection ? 1 : 0.4
                        Behavior on opacity {
                            SpringAnimation {
                                spring: Motion.content.spring
                                damping: Motion.content.damping
                                epsilon: Motion.content.epsilon
                            }
                        }
                        onClicked: root.doctor.isReviewing = true
                    }

                    TextButton {
                        objectName: "showDetails"
                        anchors.horizontalCenter: parent.horizontalCenter
                        title: qsTr("Show details")
                        onClicked: root.doctor.changeDetails(true)
                    }
                }
            }
        }
    }
}
