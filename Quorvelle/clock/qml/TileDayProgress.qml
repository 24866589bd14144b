import QtQuick
import Quorvelle

// The day's progress. WidgetView loads it as the room declares it.
PeriodProgressWidget {
    required host

    component: "day"
}
