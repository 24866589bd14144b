import QtQuick

// The small grey explanation under a control of a settings section.
Text {
    width: parent ? parent.width : implicitWidth
    bottomPadding: 8
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 11
    color: Qt.rgba(1, 1, 1, 0.55)
}
