import QtQuick
import Quorvelle.Dock.Kit

// A tile's secondary line: 9 points, medium, dim white, one line cut at the end.
Text {
    textFormat: Text.PlainText
    color: SystemColors.secondaryText
    font.pixelSize: 9
    font.weight: Font.Medium
    maximumLineCount: 1
    elide: Text.ElideRight
    wrapMode: Text.NoWrap
}
