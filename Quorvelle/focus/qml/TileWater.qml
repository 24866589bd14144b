import QtQuick
import Quorvelle.Focus

// The water tracker. WidgetView loads it as the room declares it.
WaterWidget {
    required host
    required water

}
