import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Extras

// The reminders tile: the open tasks due today or overdue, how many, the first and when it is due.
// Without calendars it asks to look for them, and with none found it says where calendars are
// read from (its click opens the calendar application). The whole tile is one button, whose click the dispatch supplies by access.
Item {
    id: root

    // RemindersModel.Access: 0 notAsked, 1 denied, 2 allowed.
    required property int access
    // RemindersModel.due's maps: { title, due, isOverdue, dueText }.
    required property var due
    required property bool hasLoaded
    // Functions without arguments; no refresh in the gallery.
    property var refresh: null
    property var click: null

    readonly property bool isAllowed: access === RemindersModel.Access.allowed
    readonly property bool isDenied: access === RemindersModel.Access.denied
    readonly property int count: isAllowed ? due.length : 0
    readonly property var first: count > 0 ? due[0] : null

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    ProbeRefresh {
        interval: 60
        action: root.refresh
    }

    PressStyle {
        id: press

        implicitWidth: frame.implicitWidth
        implicitHeight: frame.implicitHeight
        pressed: area.pressed
        pressScale: 0.95
        cornerRadius: 15

        DockTile {
            id: frame

            fixedWidth: 180

            Column {
                width: 152
                spacing: 3

                CardHeader {
                    objectName: "header"
                    symbol: "list.bullet.circle.fill"
                    title: root.count > 0 ? "Reminders · " + root.count + " today" : "Reminders"
                    tint: root.isDenied ? SystemColors.gray : SystemColors.orange
                }
                Text {
                    objectName: "main"
                    width: parent.width
                    // Titles are the user's own text, never markup.
                    textFormat: Text.PlainText
                    text: root.first ? root.first.title
                        : root.isDenied ? "No calendar found"
                        : !root.isAllowed ? "Show my reminders"
                        : root.hasLoaded ? "Nothing due today" : "Loading…"
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    wrapMode: root.isAllowed ? Text.NoWrap : Text.Wrap
                    maximumLineCount: root.isAllowed ? 1 : 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "second"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.first ? root.first.dueText
                        : root.isDenied ? "Add one in Evolution or khal"
                        : !root.isAllowed ? "Click to allow access"
                        : "All clear"
                    color: root.first && root.first.isOverdue ? SystemColors.red : SystemColors.secondaryText
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    // One line: the tile is 56 high, and a second line here pushed the header
                    // against its top edge.
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
    }

    ButtonBase {
        id: area

        objectName: "button"
        anchors.fill: parent
        accessibleName: "Open the reminders"
        onClicked: {
            if (typeof root.click === "function")
                root.click();
        }

        PanelToolTip {
            objectName: "help"
            shown: area.hovered && text !== ""
            text: root.count > 0 ? root.due.map(item => item.title).join("\n")
                : root.isDenied ? "Reads Evolution's calendars and khal or vdirsyncer folders" : ""
        }
    }
}
