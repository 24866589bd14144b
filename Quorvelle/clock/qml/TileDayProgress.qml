import QtQuick
import Quorvelle.Clock

// The day's progress. WidgetView loads it as the room declares it.
PeriodProgressWidget {
    required host

    component: "day"
}
