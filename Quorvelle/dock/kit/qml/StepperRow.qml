import QtQuick
import Quorvelle.Dock.Kit

// A labelled whole-number stepper of the settings panes. The row never stores the value: it asks
// for a new one through `changeRequested`, which the pane passes on to its model, and shows the
// model's value as it comes back.
//     StepperRow { title: "Focus"; value: model.minutes; from: 5; to: 90; step: 5; unit: "min"
//                  onChangeRequested: v => model.minutes = v }
Item {
    id: root

    property string title
    // A real, not an int: a hand-edited setting far outside the range (10^15 minutes) is shown and
    // stepped as it is instead of wrapping around 32 bits.
    property real value
    property int from: 0
    property int to: 100
    property int step: 1
    property string unit

    // The value the row would show after a click: kept inside the range, also when the model's
    // value already lies outside it.
    signal changeRequested(real value)

    readonly property bool canDecrease: value > from
    readonly property bool canIncrease: value < to

    function decrease() {
        if (canDecrease)
            changeRequested(Math.max(value - step, from));
    }
    function increase() {
        if (canIncrease)
            changeRequested(Math.min(value + step, to));
    }

    implicitWidth: 300
    implicitHeight: Math.max(numberColumn.implicitHeight, 26) + 16

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.05)
    }

    Text {
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        color: "white"
        font.pixelSize: 12
        font.weight: Font.Medium
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        RoundButton {
            objectName: "minus"
            accessibleName: "Decrease " + root.title
            anchors.verticalCenter: parent.verticalCenter
            systemImage: "minus"
            enabled: root.canDecrease
            onClicked: root.decrease()
        }

        Column {
            id: numberColumn

            width: 44
            spacing: 0

            Text {
                id: number
                textFormat: Text.PlainText

                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: String(root.value)
                color: "white"
                font.pixelSize: 17
                font.weight: Font.Bold

                // The number pops a little with each change, as a counter does.
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: number; property: "opacity"; to: 0.4; duration: 60 }
                        PropertyAction { }
                        NumberAnimation { target: number; property: "opacity"; to: 1; duration: 160 }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.unit
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 9
            }
        }

        RoundButton {
            objectName: "plus"
            accessibleName: "Increase " + root.title
            anchors.verticalCenter: parent.verticalCenter
            systemImage: "plus"
            enabled: root.canIncrease
            onClicked: root.increase()
        }
    }
}
