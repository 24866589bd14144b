import QtQuick
import Quorvelle

// The widget settings popover: a dark card with the chosen kind's symbol, title and close button,
// and below them the kind's settings pane. The card is as tall as the kind's size says; with no
// kind chosen it is empty.
Item {
    id: root

    required property WidgetSettingsState settingsState
    required property WidgetContext context
    required property Presentation presentation

    readonly property bool hasWidget: settingsState.widget !== ""
    readonly property size cardSize: settingsState.sizeFor(settingsState.widget)
    readonly property Item inputItem: card
    // The pane shown for the chosen kind; null for a kind whose pane is not there.
    readonly property Item pane: paneLoader.item

    // The settings pane of each kind that has one, one line each, named by the kind's raw value:
    //     property Component weather: root.context && root.context.weather ? weatherPane : null
    // Every other kind goes to the tool settings view, which shows the tool panels and hands the
    // rest on.
    QtObject {
        id: panes

        property Component weather: root.context && root.context.weather ? weatherPane : null
        property Component worldClock: root.context && root.context.worldClock ? worldClockPane : null
        property Component pomodoro: root.context && root.context.pomodoro ? pomodoroPane : null
        property Component water: root.context && root.context.water ? waterPane : null

        // The extra widgets' kinds, each shown by the extras' own dispatcher.
        property Component countdown: root.hasExtras ? extraPane : null
        property Component meetingPlanner: root.hasExtras ? extraPane : null
        property Component alarm: root.hasExtras ? extraPane : null
        property Component standUp: root.hasExtras ? extraPane : null
        property Component habits: root.hasExtras ? extraPane : null
        property Component secondCity: root.hasExtras ? extraPane : null
        property Component todo: root.hasExtras ? extraPane : null
        property Component shortcuts: root.hasExtras ? extraPane : null
        property Component folder: root.hasExtras ? extraPane : null
        property Component bookmarks: root.hasExtras ? extraPane : null
    }

    readonly property bool hasExtras: context !== null && context.extras !== null

    Component {
        id: extraPane

        ExtraSettingsView {
            widget: root.settingsState.widget
            context: root.context
        }
    }

    Component {
        id: toolPane

        ToolSettingsView {
            widget: root.settingsState.widget
            context: root.context
        }
    }

    Component {
        id: pomodoroPane

        PomodoroSettings { timer: root.context.pomodoro }
    }

    Component {
        id: waterPane

        WaterSettings { water: root.context.water }
    }

    Component {
        id: weatherPane

        WeatherSettings { weather: root.context.weather }
    }

    Component {
        id: worldClockPane

        WorldClockSettings { zones: root.context.worldClock }
    }

    implicitWidth: cardSize.width
    implicitHeight: cardSize.height
    focus: true
    WidgetEnvironment.widgetsActive: presentation.isShown

    Keys.onEscapePressed: root.presentation.requestDismiss()

    Item {
        id: card

        objectName: "card"
        width: root.cardSize.width
        height: root.cardSize.height
        transformOrigin: Item.Bottom
        scale: root.presentation.isShown ? 1 : 0.94
        opacity: root.presentation.isShown ? 1 : 0
        transform: Translate { y: root.presentation.isShown ? 0 : 12 }

        Rectangle {
            anchors.fill: parent
            radius: 22
            color: Qt.rgba(0.06, 0.06, 0.06, 1)
            border.color: Qt.rgba(1, 1, 1, 0.08)
            border.width: 1
        }

        Column {
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 14
            visible: root.hasWidget

            Item {
                id: header

                objectName: "header"
                width: parent.width
                height: closeButton.height
                opacity: root.presentation.isContentShown ? 1 : 0
                transform: Translate {
                    y: root.presentation.isContentShown ? 0 : 8

                    Behavior on y {
                        SpringAnimation {
                            spring: Motion.content.spring
                            damping: Motion.content.damping
                            epsilon: Motion.content.epsilon
                        }
                    }
                }

                Behavior on opacity {
                    NumberAnimation {
                        duration: root.presentation.isContentShown ? 360 : Motion.contentFadeOut
                        easing.type: Easing.OutCubic
                    }
                }

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: DockWidgetCatalogue.symbol(root.settingsState.widget)
                        size: 14
                        color: Qt.rgba(1, 1, 1, 0.55)
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "title"
                        anchors.verticalCenter: parent.verticalCenter
                        text: DockWidgetCatalogue.title(root.settingsState.widget)
                        color: "white"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }

                CircleButton {
                    id: closeButton

                    objectName: "closeButton"
                    anchors.right: parent.right
                    systemImage: "xmark"
                    help: "Close"
                    onClicked: root.presentation.requestDismiss()
                }
            }

            Loader {
                id: paneLoader

                objectName: "pane"
                width: parent.width
                // A new kind makes its pane anew; the same kind keeps the one it has.
                sourceComponent: !DockWidgetCatalogue.contains(root.settingsState.widget) ? null
                                 : (panes[root.settingsState.widget] ?? (root.context && root.context.tools ? toolPane : null))
                // A tool panel takes the keyboard: Return presses its main button.
                onLoaded: if (sourceComponent === toolPane) item.forceActiveFocus()
                opacity: root.presentation.isContentShown ? 1 : 0
                transform: Translate {
                    y: root.presentation.isContentShown ? 0 : 8

                    Behavior on y {
                        SequentialAnimation {
                            PauseAnimation { duration: root.presentation.isContentShown ? 18 : 0 }
                            SpringAnimation {
                                spring: Motion.content.spring
                                damping: Motion.content.damping
                                epsilon: Motion.content.epsilon
                            }
                        }
                    }
                }

                Behavior on opacity {
                    SequentialAnimation {
                        PauseAnimation { duration: root.presentation.isContentShown ? 18 : 0 }
                        NumberAnimation {
                            duration: root.presentation.isContentShown ? 360 : Motion.contentFadeOut
                            easing.type: Easing.OutCubic
                        }
                    }
                }
            }
        }
    }
}
