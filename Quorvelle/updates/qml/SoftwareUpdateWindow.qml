import QtQuick
import QtQuick.Window
import Quorvelle.Updates

// The small window the updater talks to the user in.
Window {
    id: root

    required property Updater updater

    title: "Software Update"
    width: 420
    height: view.implicitHeight
    minimumWidth: 420
    maximumWidth: 420
    minimumHeight: view.implicitHeight
    maximumHeight: view.implicitHeight
    color: "#1e1e20"

    SoftwareUpdateView {
        id: view

        anchors.fill: parent
        focus: true
        updater: root.updater
    }
}
