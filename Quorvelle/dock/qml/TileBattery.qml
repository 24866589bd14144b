import QtQuick
import Quorvelle

// The battery, from the context's reader. The tile of WidgetView, which loads it by name.
BatteryWidget {
    required property WidgetView host

    reader: host.context.battery
}
