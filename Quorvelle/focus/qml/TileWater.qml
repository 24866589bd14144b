import QtQuick
import Quorvelle

// The water tracker. WidgetView loads it as the room declares it.
WaterWidget {
    required host
    required water

}
