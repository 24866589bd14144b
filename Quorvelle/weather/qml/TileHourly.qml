import QtQuick
import Quorvelle.Weather

// The next hours' forecast. WidgetView loads it as the room declares it.
HourlyWidget {
    required host
    required weather

}
