import QtQuick

// Pops `target` each time `trigger` changes to a different value: it shrinks to 0.84 in 0.07 s,
// overshoots to 1.08 by 0.23 s and settles at 1.0 at 0.47 s, about its centre. The acknowledgement
// of a tap that changed something: the caller passes the value the tap changes. Nothing happens
// when the view is first shown, nor when the value is set again unchanged.
QtObject {
    id: root

    required property Item target
    property var trigger

    property var previous
    property bool armed: false
    readonly property bool popping: pop.running

    onTriggerChanged: {
        if (!armed || trigger === previous)
            return;
        previous = trigger;
        pop.restart();
    }

    Component.onCompleted: {
        previous = trigger;
        armed = true;
    }

    property SequentialAnimation pop: SequentialAnimation {
        NumberAnimation {
            target: root.target
            property: "scale"
            to: 0.84
            duration: 70
            easing.type: Easing.InOutCubic
        }
        NumberAnimation {
            target: root.target
            property: "scale"
            to: 1.08
            duration: 160
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: root.target
            property: "scale"
            to: 1.0
            duration: 240
            easing.type: Easing.OutCubic
        }
    }
}
