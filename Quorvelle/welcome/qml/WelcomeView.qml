import QtQuick
import QtQuick.Layouts
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Calendar
import Quorvelle.Buddy
import Quorvelle.Welcome

// The welcome guide: Buddy and a greeting, how to reach the bar and the clipboard shelf, what this
// desktop allows, and "Get Started". Made anew each time its popover comes on screen, so every
// showing asks the desktop afresh; nothing of it runs while the popover is away.
Item {
    id: root

    required property WelcomeGuide guide
    required property Presentation presentation

    readonly property Item inputItem: card
    readonly property real shapeRadius: cardBackground.radius
    // Asked for access in the guide's last step; Buddy greets in its header.
    required property CalendarModel calendar
    required property Buddy buddy

    implicitWidth: 480
    implicitHeight: 500
    // Buddy in the header is live only while the guide is shown.
    WidgetEnvironment.widgetsActive: presentation.isShown

    function getStarted() {
        root.guide.getStarted();
        root.presentation.requestDismiss();
    }

    // The guide takes the keyboard each time it shows, on "Get Started", so Escape, Tab and Return
    // work at once, the second showing too (its content is made anew then, with no focus of its
    // own). A control that has the keyboard already keeps it.
    function takeKeyboard() {
        if (!root.presentation.isShown)
            return;
        const focused = root.Window.activeFocusItem;
        if (focused === null || focused === root.Window.contentItem || focused === root)
            getStartedButton.forceActiveFocus(Qt.TabFocusReason);
    }

    Component.onCompleted: {
        guide.begin();
        takeKeyboard();
    }
    Component.onDestruction: guide.end()

    Connections {
        target: root.presentation

        function onIsShownChanged() {
            root.takeKeyboard();
        }
    }
    readonly property bool windowActive: Window.active
    onWindowActiveChanged: takeKeyboard()

    Keys.onEscapePressed: root.presentation.requestDismiss()

    // "Get Started" is the default button.
    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: root.getStarted()
    }

    // One step of the setup: its symbol in the accent colour, or a green check mark once done; the
    // button (if any) only while not done. A change of state springs.
    component SetupRow: Item {
        id: row

        property string title
        property string caption
        property string symbol
        property bool done: false
        property string buttonText
        // The button's text while what it started runs; it takes no presses meanwhile.
        property string busyText
        property bool busy: false
        // What came of the button, under the caption; empty for nothing to say.
        property string note
        signal buttonClicked()

        // Says what came of a press; fades in anew each time, so an answer that repeats the last
        // one is still seen to come.
        function showNote(text: string) {
            row.note = text;
            noteFade.restart();
        }

        // 0 not done, 1 done; springs between the two.
        property real progress: done ? 1 : 0

        Behavior on progress {
            SpringAnimation {
                spring: Motion.snappy.spring
                damping: Motion.snappy.damping
                epsilon: Motion.snappy.epsilon
            }
        }

        implicitHeight: content.implicitHeight + 20

        // The check mark is a picture: a screen reader hears the row's state from the row itself.
        Accessible.role: Accessible.ListItem
        Accessible.name: row.title + (row.done ? ", done" : ", not done yet")
        Accessible.description: row.caption
        Accessible.checkable: true
        Accessible.checked: row.done

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.05)
        }

        RowLayout {
            id: content

            anchors.fill: parent
            anchors.margins: 10
            spacing: 12

            Item {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 22
                Layout.preferredHeight: 18

                Symbol {
                    objectName: "rowSymbol"
                    anchors.centerIn: parent
                    visible: row.symbol !== ""
                    name: row.symbol
                    size: 16
                    font.weight: Font.DemiBold
                    color: SystemColors.blue
                    opacity: 1 - row.progress
                    scale: 1 - 0.4 * row.progress
                }
                Symbol {
                    objectName: "doneSymbol"
                    anchors.centerIn: parent
                    name: "checkmark.circle.fill"
                    size: 16
                    font.weight: Font.DemiBold
                    color: SystemColors.green
                    opacity: row.progress
                    scale: 0.6 + 0.4 * row.progress
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 2

                Text {
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                Text {
                    Layout.fillWidth: true
                    text: row.caption
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: SystemColors.secondaryText
                    font.pixelSize: 11
                }
                Text {
                    id: noteText

                    objectName: "rowNote"
                    Layout.fillWidth: true
                    Layout.topMargin: 2
                    visible: row.note !== "" && !row.done
                    text: row.note
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: SystemColors.orange
                    font.pixelSize: 11

                    NumberAnimation {
                        id: noteFade

                        target: noteText
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: 250
                    }
                }
            }

            SettingsTextButton {
                objectName: "rowButton"
                Layout.alignment: Qt.AlignTop
                visible: row.buttonText !== "" && row.progress < 0.99
                enabled: !row.done && !row.busy
                opacity: (1 - row.progress) * (enabled || row.busy ? 1 : 0.4)
                text: row.busy ? row.busyText : row.buttonText
                onClicked: row.buttonClicked()
            }
        }
    }

    Item {
        id: card

        objectName: "panel"
        // As tall as what it holds (a note under a row makes it grow), at most the window; it
        // stands on the window's bottom, the side of the bar.
        anchors.bottom: parent.bottom
        width: 480
        height: Math.min(root.height, guideColumn.implicitHeight + 36)
        transformOrigin: Item.Bottom
        scale: root.presentation.isShown ? 1 : 0.94
        opacity: root.presentation.isShown ? 1 : 0
        transform: Translate {
            y: root.presentation.isShown ? 0 : 16

            Behavior on y {
                enabled: Compositing.active

                SpringAnimation {
                    spring: Motion.forShown(root.presentation.isShown).spring
                    damping: Motion.forShown(root.presentation.isShown).damping
                    epsilon: Motion.forShown(root.presentation.isShown).epsilon
                }
            }
        }

        Behavior on scale {
            enabled: Compositing.active

            SpringAnimation {
                spring: Motion.forShown(root.presentation.isShown).spring
                damping: Motion.forShown(root.presentation.isShown).damping
                epsilon: Motion.forShown(root.presentation.isShown).epsilon
            }
        }
        Behavior on opacity {
            enabled: Compositing.active

            SpringAnimation {
                spring: Motion.forShown(root.presentation.isShown).spring
                damping: Motion.forShown(root.presentation.isShown).damping
                epsilon: Motion.forShown(root.presentation.isShown).epsilon
            }
        }

        Rectangle {
            id: cardBackground

            anchors.fill: parent
            radius: 24
            color: Qt.rgba(0.06, 0.06, 0.06, 1)
            border.color: Qt.rgba(1, 1, 1, 0.08)
            border.width: 1
        }

        ColumnLayout {
            id: guideColumn

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 18
            spacing: 14

            ContentEntrance {
                objectName: "header"
                shown: root.presentation.isContentShown
                Layout.fillWidth: true
                Layout.preferredHeight: header.implicitHeight

                RowLayout {
                    id: header

                    anchors.fill: parent
                    spacing: 12

                    // Shown as an example, and deaf to the pointer: clicks go to the card behind it.
                    BuddyWidget {
                        objectName: "buddy"
                        buddy: root.buddy
                        isPreview: true
                        enabled: false
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3

                        Text {
                            text: "Welcome to Quorvelle"
                            color: "white"
                            font.pixelSize: 17
                            font.weight: Font.Bold
                        }
                        Text {
                            Layout.fillWidth: true
                            text: "Live widgets for your desktop. Apps stay in your desktop's panel."
                            wrapMode: Text.Wrap
                            color: SystemColors.secondaryText
                            font.pixelSize: 12
                        }
                    }
                }
            }

            ContentEntrance {
                objectName: "rows"
                shown: root.presentation.isContentShown
                delay: 18
                Layout.fillWidth: true
                Layout.preferredHeight: rows.implicitHeight

                ColumnLayout {
                    id: rows

                    anchors.fill: parent
                    spacing: 8

                    SetupRow {
                        objectName: "barRow"
                        Layout.fillWidth: true
                        title: "The bar"
                        caption: "Move the pointer to the " + root.guide.barEdge + " edge of the screen, or press Ctrl+Alt+Super+D. "
                                 + "Right-click the bar to add widgets."
                        done: true
                    }
                    SetupRow {
                        objectName: "clipboardRow"
                        Layout.fillWidth: true
                        title: "Clipboard"
                        caption: "Press Alt+Super+V or rest the pointer at the top center."
                        symbol: "doc.on.clipboard"
                        done: root.guide.clipboardAllowed
                    }
                    SetupRow {
                        objectName: "notificationsRow"
                        Layout.fillWidth: true
                        title: "Notifications"
                        caption: "For finished agents, focus sessions and water reminders."
                        symbol: "bell.badge"
                        done: root.guide.notificationsAllowed
                        // On this desktop there is nothing to allow: notices show where a
                        // notification service runs. Without one the row says so, and asks again.
                        buttonText: "Check Again"
                        busyText: "Checking…"
                        busy: !root.guide.notificationsChecked
                        note: root.guide.notificationsChecked && !root.guide.notificationsAllowed
                              ? "No notification service is running on this desktop, so these notifications cannot "
                                + "show. Start one, then press Check Again."
                              : ""
                        onButtonClicked: root.guide.checkNotifications()
                    }
                    SetupRow {
                        id: calendarRow

                        objectName: "calendarRow"
                        Layout.fillWidth: true
                        title: "Calendar"
                        caption: "For the Next Event widget. Events stay on this computer."
                        symbol: "calendar"
                        done: root.calendar !== null && root.calendar.hasAccess
                        // No permission to give here: the button looks for calendars to read.
                        buttonText: "Find Calendars"
                        busyText: "Looking…"
                        busy: root.calendar !== null && root.calendar.isRequestingAccess
                        // On this desktop allowing is finding calendars to read: a look that finds
                        // none says so, or the press would seem to do nothing.
                        onButtonClicked: {
                            calendarRow.note = "";
                            root.calendar.requestAccess();
                        }

                        Connections {
                            target: root.calendar

                            function onAccessRequestAnswered(granted: bool) {
                                calendarRow.showNote(granted ? "" : "No calendar found on this computer. Add one in your "
                                                                    + "calendar app, then press Find Calendars again.");
                            }
                        }
                    }
                }
            }

            ContentEntrance {
                objectName: "footer"
                shown: root.presentation.isContentShown
                delay: 36
                Layout.fillWidth: true
                Layout.preferredHeight: footer.implicitHeight

                RowLayout {
                    id: footer

                    anchors.fill: parent
                    spacing: 12

                    Text {
                        objectName: "panelCaption"
                        Layout.fillWidth: true
                        visible: root.guide.panelTakesSpace
                        text: "Let your panel hide automatically to give the bar the whole bottom edge."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: SystemColors.secondaryText
                        font.pixelSize: 11
                    }
                    Item {
                        Layout.fillWidth: true
                        visible: !root.guide.panelTakesSpace
                    }
                    ProminentButton {
                        id: getStartedButton

                        objectName: "getStarted"
                        text: "Get Started"
                        onClicked: root.getStarted()
                    }
                }
            }
        }
    }
}
