import QtQuick
import Quorvelle.Weather

// Sunrise and sunset. WidgetView loads it as the room declares it.
SunWidget {
    required host
    required weather

}
