import QtQuick
import Quorvelle

// The Buddy pane's place in the window; its controls come with Buddy's settings.
Item {
    required property QtObject settings

    implicitHeight: 0
}
