import QtQuick
import Quorvelle.Dock.Kit

// What a forecast tile shows before it has a forecast: that one is on its way, or, once a request
// brought none, why, as the weather tile beside it says it.
Text {
    // Why the last request brought no forecast; empty while one is on its way.
    property string problem: ""

    objectName: problem.length > 0 ? "problem" : "loading"
    textFormat: Text.PlainText
    text: problem.length > 0 ? problem : "Loading forecast…"
    color: problem.length > 0 ? SystemColors.orange : Qt.rgba(1, 1, 1, 0.55)
    font.pixelSize: 11
    font.weight: Font.Medium
}
