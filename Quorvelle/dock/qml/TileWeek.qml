import QtQuick
import Quorvelle

// The week keeps its own day. The tile of WidgetView, which loads it by name.
WeekWidget {
    required property WidgetView host
}
