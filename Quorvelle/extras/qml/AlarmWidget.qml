import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The face of the daily alarm. Quiet, it shows the alarm time, a status line (off, snoozed, or the
// time until the ring) and a bell that switches the alarm on and off; ringing, it pulses and offers
// snooze and stop. The alarm clock keeps the time, the ring and the sound; a click beside the
// buttons opens the widget's settings through the bar.
Item {
    id: root

    required property AlarmClock alarm
    // The moment of the current tick.
    property date now: new Date()

    readonly property color tint: SystemColors.orange
    readonly property bool isRinging: alarm.isRinging
    // The panel's own status line. The model's values take part in the expression: a compiled
    // binding drops a read whose value it does not use, and then does not follow that value.
    readonly property string status: [alarm.isOn, alarm.snoozedUntil, alarm.time].length === 3
        ? ExtraPanelFigures.alarmStatus(alarm, now) : ""

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    // The bar's click opens the settings unless it lands on a button.
    function ownsPress(x: real, y: real): bool {
        for (const button of [bell, snooze, stop]) {
            if (button.visible && button.contains(button.mapFromItem(root, x, y)))
                return true;
        }
        return false;
    }

    // A 30-point round button: a white symbol on a tinted disc.
    component AlarmButton: ButtonBase {
        id: button

        property string symbol
        property color tint
        property string help

        width: 30
        height: 30
        anchors.verticalCenter: parent.verticalCenter
        accessibleName: button.help

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.tint
        }

        Symbol {
            id: figure

            anchors.centerIn: parent
            name: button.symbol
            size: 11
            color: "white"
            font.bold: true
        }

        // A new symbol comes in with a pop.
        PopOnTap {
            target: figure
            trigger: button.symbol
        }

        PanelToolTip {
            objectName: "help"
            shown: button.hovered
            text: button.help
        }
    }

    LiveTimeline {
        interval: 30
        onDateChanged: root.now = date
    }

    DockTile {
        id: frame

        fixedWidth: 136

        Row {
            objectName: "quiet"
            visible: !root.isRinging
            spacing: 10

            Column {
                width: 66
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1

                CardHeader {
                    objectName: "header"
                    symbol: "alarm.fill"
                    title: "Alarm"
                    tint: root.alarm.isOn ? root.tint : SystemColors.gray
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "time"
                    width: parent.width
                    text: ExtraTimeFigures.shortTime(root.alarm.time)
                    color: root.alarm.isOn ? "white" : Qt.rgba(1, 1, 1, 0.45)
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 14
                }
                TileCaption {
                    objectName: "status"
                    width: parent.width
                    // Shrinks rather than cuts where the font runs wider than the column.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                    text: root.status
                }
            }

            AlarmButton {
                id: bell

                objectName: "bell"
                visible: !root.isRinging
                symbol: root.alarm.isOn ? "bell.fill" : "bell.slash.fill"
                tint: root.alarm.isOn ? root.tint : Qt.rgba(1, 1, 1, 0.16)
                help: root.alarm.isOn ? "Turn the alarm off" : "Turn the alarm on"
                onClicked: root.alarm.isOn = !root.alarm.isOn
            }
        }

        Row {
            id: ringing

            objectName: "ringing"
            visible: root.isRinging
            spacing: 8
            // A pulse cut short by the end of the ring does not leave the next ring dimmed.
            onVisibleChanged: if (!visible) opacity = 1

            Column {
                width: 50
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1

                CardHeader {
                    objectName: "ringingHeader"
                    symbol: "alarm.waves.left.and.right.fill"
                    title: "Alarm"
                    tint: root.tint
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "ringingTime"
                    width: parent.width
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 13
                    // In the clock's form, as the quiet face and the clock beside it write it.
                    text: ExtraTimeFigures.shortTime(root.alarm.time)
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
            }

            AlarmButton {
                id: snooze

                objectName: "snooze"
                visible: root.isRinging
                symbol: "zzz"
                tint: Qt.rgba(1, 1, 1, 0.16)
                help: "Snooze " + Plural.count(root.alarm.snoozeMinutes, "minute", "minutes")
                onClicked: root.alarm.snooze()
            }

            AlarmButton {
                id: stop

                objectName: "stop"
                visible: root.isRinging
                symbol: "stop.fill"
                tint: root.tint
                help: "Stop"
                onClicked: root.alarm.stop()
            }

            // The whole ringing face pulses for as long as it shows.
            SequentialAnimation on opacity {
                objectName: "pulse"
                running: root.isRinging
                loops: Animation.Infinite
                alwaysRunToEnd: false

                NumberAnimation { to: 0.45; duration: 500; easing.type: Easing.InOutSine }
                NumberAnimation { to: 1; duration: 500; easing.type: Easing.InOutSine }
            }
        }
    }
}
