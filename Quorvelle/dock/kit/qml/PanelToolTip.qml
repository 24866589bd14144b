import QtQuick

// A tooltip in the panels' dark look, kept inside the part of its window that is on screen (the
// bar's window reaches past the screen edge it stands at). Declared in the item it explains:
//     PanelToolTip { shown: area.containsMouse; text: "Close" }
// or, where a click opens something over the item (a panel, a capture), given its mouse area: it
// shows while the pointer rests there, and a press puts it away until the pointer has left and
// come back, so it does not stay under what the click opened.
//     PanelToolTip { area: tileArea; text: "Translate the text on the clipboard" }
//
// The popup itself is made the first time it is asked for and kept from then on: the bar alone
// explains dozens of controls, and a popup for each, made with the bar, was near a tenth of the
// start-up's work. This item is never drawn or laid out; the popup explains this item's parent.
Item {
    id: root

    property string text
    // Whether the tooltip is asked for (after its delay it opens).
    property bool shown: false
    property MouseArea area: null
    property int delay: 600
    // The popup once made (null until the tooltip is first asked for), and whether it is open.
    property QtObject popup: null
    readonly property bool opened: popup !== null && popup.opened

    readonly property bool isAsked: text !== "" && (shown || (area !== null && area.containsMouse))

    visible: false

    // The popup's type, and the controls' module it needs, are loaded only when a tooltip is first
    // asked for.
    function make() {
        if (isAsked && popup === null)
            popup = Qt.createComponent("PanelToolTipPopup.qml").createObject(root, { host: root });
    }

    onIsAskedChanged: make()
    Component.onCompleted: make()
}
