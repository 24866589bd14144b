import QtQuick
import Quorvelle

// The date keeps its own day. The tile of WidgetView, which loads it by name.
DateWidget {
    required property WidgetView host
}
