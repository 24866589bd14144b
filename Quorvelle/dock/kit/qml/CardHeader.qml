import QtQuick
import Quorvelle.Dock.Kit

// A tile's small header: a tinted symbol and a dim title on one line.
Row {
    id: root

    required property string symbol
    required property string title
    property color tint: "white"
    // False where the control the header sits on already reads the title: a screen reader would
    // hear it twice.
    property bool readsTitle: true

    spacing: 4

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: root.symbol
        size: 9
        color: root.tint
        font.bold: true
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        // Titles may come from outside (a web page's host, a folder's name): never read as markup.
        textFormat: Text.PlainText
        Accessible.ignored: !root.readsTitle
        text: root.title
        color: Qt.rgba(1, 1, 1, 0.62)
        font.pixelSize: 9
        font.weight: Font.DemiBold
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }
}
