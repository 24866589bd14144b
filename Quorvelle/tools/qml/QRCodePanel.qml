import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Tools

// The QR code panel: the code of the clip on the clipboard, large enough to scan from the screen,
// with the text it holds and a button (the panel's Return) that copies the code as an image.
FocusScope {
    id: root

    // The clip's text; undefined when the clip is not text.
    required property var text
    // Copies the code of a text as an image and says so; supplied by the settings view.
    required property var copyImage

    readonly property string shownText: typeof text === "string" ? text : ""
    readonly property bool hasText: shownText !== ""

    function copy() {
        if (root.hasText && code.hasImage)
            root.copyImage(root.shownText);
    }

    implicitWidth: 308
    implicitHeight: column.implicitHeight
    Keys.onReturnPressed: root.copy()
    Keys.onEnterPressed: root.copy()

    Column {
        id: column

        width: parent.width
        spacing: 12

        Row {
            objectName: "noText"
            visible: !root.hasText
            spacing: 6

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "doc.on.clipboard"
                size: 12
                color: SystemColors.secondaryText
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Copy some text or a link, then click QR Code."
                color: SystemColors.secondaryText
                font.pixelSize: 12
                font.weight: Font.Medium
            }
        }

        Row {
            objectName: "tooLong"
            visible: root.hasText && !code.hasImage
            spacing: 6

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "exclamationmark.triangle.fill"
                size: 12
                color: SystemColors.orange
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "The text is too long for a QR code."
                color: SystemColors.orange
                font.pixelSize: 12
                font.weight: Font.Medium
            }
        }

        Rectangle {
            objectName: "code"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: code.hasImage
            width: code.implicitWidth + 24
            height: code.implicitHeight + 24
            radius: 14
            color: "white"

            QRCodeItem {
                id: code

                objectName: "qrImage"
                x: 12
                y: 12
                width: implicitWidth
                height: implicitHeight
                side: 200
                text: root.shownText
            }
        }

        Text {
            objectName: "encodedText"
            visible: code.hasImage
            width: parent.width
            text: root.shownText
            color: SystemColors.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }

        Item {
            visible: code.hasImage
            width: parent.width
            height: copyButton.height

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Scan it with a phone camera."
                color: SystemColors.secondaryText
                font.pixelSize: 10
            }

            ProminentButton {
                id: copyButton

                objectName: "copyImage"
                anchors.right: parent.right
                text: "Copy Image"
                onClicked: root.copy()
            }
        }
    }
}
