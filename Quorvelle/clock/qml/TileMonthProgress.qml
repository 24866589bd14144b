import QtQuick
import Quorvelle.Clock

// The month's progress keeps its own day. WidgetView loads it as the room declares it.
MonthProgressWidget {
    required host
}
