import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.System

// The machine's address on its Wi-Fi or Ethernet network, looked up again every 10 seconds; a
// click copies it and says so. Without such a network it reads "Offline" and a click does nothing.
BarTile {
    id: root

    // Shows the toast: title, detail, symbol.
    required property var showToast

    // The address of the current tick; empty when there is none.
    property string address: ""
    readonly property bool hasAddress: address !== ""

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    LiveTimeline {
        interval: 10
        onDateChanged: root.address = SystemFacts.localIPv4Address()
    }

    function copyAddress() {
        if (!hasAddress)
            return;
        SystemFacts.copy(address);
        showToast("Copied " + address, "Local IP address", "network");
    }

    PressStyle {
        id: press

        width: frame.implicitWidth
        height: frame.implicitHeight
        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            id: frame

            fixedWidth: 126

            Column {
                width: 104
                spacing: 3

                CardHeader {
                    symbol: "network"
                    title: "Local IP"
                    tint: SystemColors.teal
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "address"
                    width: parent.width
                    height: 17
                    text: root.hasAddress ? root.address : "Offline"
                    color: "white"
                    font.pixelSize: 14
                    font.bold: true
                    font.family: "monospace"
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    // Shrinks rather than wraps, down to 70 % of its size.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    verticalAlignment: Text.AlignVCenter
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "hint"
                    text: root.hasAddress ? "Click to copy" : "No Wi-Fi or Ethernet"
                    color: SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.Medium
                }
            }
        }
    }

    ButtonBase {
        id: area

        objectName: "copyArea"
        anchors.fill: press
        accessibleName: "Copy the address"
        hoverEnabled: false
        onClicked: root.copyAddress()
    }
}
