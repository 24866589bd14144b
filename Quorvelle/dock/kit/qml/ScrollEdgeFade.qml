import QtQuick

// Shades the top and bottom edges of a scrolling view into its background while more lies beyond
// them, so a pane that scrolls says so before anyone tries. Lay it over the view, below its scroll
// bar; it takes no clicks.
Item {
    id: root

    required property Flickable flickable
    // The background the content fades into.
    property color color: "#1e1e20"
    property real depth: 28

    readonly property bool moreAbove: flickable.contentY > flickable.originY + 1
    readonly property bool moreBelow: flickable.contentY + flickable.height < flickable.originY + flickable.contentHeight - 1

    Rectangle {
        objectName: "topFade"
        width: parent.width
        height: root.depth
        opacity: root.moreAbove ? 1 : 0
        gradient: Gradient {
            GradientStop { position: 0; color: root.color }
            GradientStop { position: 1; color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0) }
        }

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }

    Rectangle {
        objectName: "bottomFade"
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.depth
        opacity: root.moreBelow ? 1 : 0
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0) }
            GradientStop { position: 1; color: root.color }
        }

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }
}
