import QtQuick
import Quorvelle.Weather

// The wind. WidgetView loads it as the room declares it.
WindWidget {
    required host
    required weather

}
