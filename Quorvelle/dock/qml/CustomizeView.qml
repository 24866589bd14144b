pragma ComponentBehavior: Bound
import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock

// The widget gallery: every kind of the catalogue as a live preview, grouped by category, narrowed
// by a search over titles, categories and descriptions. A click adds a kind to the bar or takes it
// off; a drag places it on the bar.
Item {
    id: root

    required property TileContext context
    required property WidgetGallery gallery
    required property Presentation presentation

    // The search text as typed; emptied each time the gallery opens.
    property string query: ""
    readonly property var sections: gallery.sections(query)
    // The kinds a search leaves, against the catalogue's size.
    readonly property int shownCount: sections.reduce((count, section) => count + section.widgets.length, 0)
    readonly property Item inputItem: panel
    readonly property real shapeRadius: cardBackground.radius
    readonly property real listWidth: 728

    implicitWidth: 760
    implicitHeight: 480
    WidgetEnvironment.widgetsActive: presentation.isShown

    Keys.onEscapePressed: root.presentation.requestDismiss()

    Connections {
        target: root.presentation

        function onIsShownChanged() {
            if (root.presentation.isShown) {
                root.query = "";
                list.contentY = 0;
                search.forceActiveFocus();
            }
        }
    }

    Item {
        id: panel

        objectName: "panel"
        width: 760
        height: 480
        transformOrigin: Item.Bottom
        scale: root.presentation.isShown ? 1 : 0.96
        opacity: root.presentation.isShown ? 1 : 0
        transform: Translate { y: root.presentation.isShown ? 0 : 14 }

        Rectangle {
            id: cardBackground

            anchors.fill: parent
            radius: 24
            color: Qt.rgba(0.06, 0.06, 0.06, 1)
            border.color: Qt.rgba(1, 1, 1, 0.08)
            border.width: 1
        }

        Column {
            x: 16
            y: 16
            width: root.listWidth
            spacing: 14

            ContentEntrance {
                id: header

                shown: root.presentation.isContentShown
                width: parent.width
                height: closeButton.height

                Row {
                    id: titleRow

                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Widgets"
                        color: "white"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: countText.implicitWidth + 14
                        height: countText.implicitHeight + 2
                        radius: height / 2
                        color: Qt.rgba(1, 1, 1, 0.1)

                        Text {
                            id: countText

                            objectName: "count"
                            anchors.centerIn: parent
                            text: root.shownCount === root.gallery.count
                                  ? String(root.gallery.count)
                                  : root.shownCount + " of " + root.gallery.count
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.55)
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                }

                Rectangle {
                    id: searchField

                    anchors.left: titleRow.right
                    anchors.leftMargin: 10
                    anchors.right: closeButton.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    height: search.implicitHeight + 12
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.08)

                    FocusRing {
                        cornerRadius: searchField.radius
                        shown: search.activeFocus
                    }

                    Symbol {
                        id: magnifier

                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        name: "magnifyingglass"
                        size: 13
                        color: Qt.rgba(1, 1, 1, 0.55)
                    }

                    TextInput {
                        id: search

                        // Never asks the clipboard on the main thread (see PasteGuard).
                        PasteGuard.enabled: true

                        objectName: "search"
                        anchors.left: magnifier.right
                        anchors.leftMargin: 6
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.query
                        color: "white"
                        selectionColor: Qt.rgba(1, 1, 1, 0.3)
                        font.pixelSize: 13
                        clip: true
                        focus: true
                        activeFocusOnTab: true
                        onTextEdited: root.query = text
                        // A screen reader hears the field by what it is for, and what is typed.
                        Accessible.role: Accessible.EditableText
                        Accessible.name: "Search widgets"
                        Accessible.editable: true

                        Text {
                            anchors.fill: parent
                            verticalAlignment: Text.AlignVCenter
                            text: "Search widgets"
                            color: Qt.rgba(1, 1, 1, 0.3)
                            font: search.font
                            visible: search.text === ""
                        }
                    }
                }

                CircleButton {
                    id: closeButton

                    objectName: "doneButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    systemImage: "xmark"
                    help: "Done"
                    onClicked: root.presentation.requestDismiss()
                }
            }

            // Sections are made as they scroll into view, so the gallery opens without building
            // every preview at once.
            ListView {
                id: list

                objectName: "list"
                width: parent.width
                height: 480 - 32 - header.height - footer.height - 2 * 14
                topMargin: 4
                bottomMargin: 4
                spacing: 18
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: root.sections

                delegate: ContentEntrance {
                    id: section

                    required property var modelData
                    required property int index

                    objectName: "section"
                    shown: root.presentation.isContentShown
                    width: ListView.view.width
                    height: sectionColumn.height
                    delay: Math.min(index + 1, 10) * 18

                    Column {
                        id: sectionColumn

                        width: parent.width
                        spacing: 10

                        Row {
                            spacing: 5

                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: section.modelData.symbol
                                size: 12
                                color: Qt.rgba(1, 1, 1, 0.55)
                            }

                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: section.modelData.name
                                color: Qt.rgba(1, 1, 1, 0.55)
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                            }
                        }

                        FlowLayout {
                            width: parent.width
                            spacing: 14

                            Repeater {
                                model: section.modelData.widgets

                                GalleryItem {
                                    required property string modelData

                                    objectName: "item:" + modelData
                                    widget: modelData
                                    context: root.context
                                    gallery: root.gallery
                                }
                            }
                        }
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "noMatch"
                    y: 4
                    visible: root.sections.length === 0
                    text: "No widget matches \u201c" + root.query + "\u201d."
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 13
                }
            }

            Text {
                id: footer

                text: "Click a widget to add or remove it. Drag it into the bar to place it. Drag a widget up out of the bar to remove it."
                color: Qt.rgba(1, 1, 1, 0.3)
                font.pixelSize: 10
            }
        }
    }
}
