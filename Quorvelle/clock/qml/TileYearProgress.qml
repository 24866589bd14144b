import QtQuick
import Quorvelle.Clock

// The year's progress. WidgetView loads it as the room declares it.
PeriodProgressWidget {
    required host

    component: "year"
}
