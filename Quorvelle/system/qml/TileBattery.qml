import QtQuick
import Quorvelle.System

// The battery, from the context's reader. WidgetView loads it as the room declares it.
BatteryWidget {
    required host
    required property BatteryReader battery

    reader: battery
}
