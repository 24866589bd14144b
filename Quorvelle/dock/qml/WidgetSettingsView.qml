import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The widget settings popover: a dark card with the chosen kind's symbol, title and close button,
// and below them the kind's settings pane. The card is as tall as the kind's size says; with no
// kind chosen it is empty.
Item {
    id: root

    required property WidgetSettingsState settingsState
    required property TileContext context
    required property Presentation presentation

    readonly property bool hasWidget: settingsState.widget !== ""
    readonly property size cardSize: settingsState.sizeFor(settingsState.widget)
    readonly property Item inputItem: card
    readonly property real shapeRadius: cardBackground.radius
    // The pane shown for the chosen kind; null for a kind whose pane is not there.
    readonly property Item pane: paneLoader.item

    // Each feature room declares its kinds' settings panes (TileViews), with the context's models
    // each takes; a context without one the pane needs (a test's) has no pane.
    readonly property var paneModels: TileViews.settingsModelsOf(settingsState.widget, context)
    readonly property string paneView: DockWidgetCatalogue.contains(settingsState.widget) && paneModels !== undefined
                                       ? TileViews.settingsOf(settingsState.widget) : ""

    onPaneViewChanged: loadPane()
    Component.onCompleted: loadPane()

    function loadPane() {
        const source = paneView;
        if (String(paneLoader.source) === String(source))
            return;
        if (source === "")
            paneLoader.source = "";
        else
            paneLoader.setSource(source, Object.assign({ host: root }, paneModels));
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
            id: cardBackground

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
                onLoaded: if (item.takesKeyboard === true) item.forceActiveFocus()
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
