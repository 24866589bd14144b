import QtQuick
import Quorvelle

// The month's progress keeps its own day. The tile of WidgetView, which loads it by name.
MonthProgressWidget {
    required property WidgetView host
}
