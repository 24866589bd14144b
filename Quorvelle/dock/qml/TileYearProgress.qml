import QtQuick
import Quorvelle

// The year's progress. The tile of WidgetView, which loads it by name.
PeriodProgressWidget {
    required property WidgetView host

    component: "year"
}
