import QtQuick
import Quorvelle

// The water tracker. The tile of WidgetView, which loads it by name.
WaterWidget {
    required property WidgetView host

    water: host.context.water
}
