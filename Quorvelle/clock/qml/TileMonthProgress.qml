import QtQuick
import Quorvelle

// The month's progress keeps its own day. WidgetView loads it as the room declares it.
MonthProgressWidget {
    required host
}
