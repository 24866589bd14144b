import QtQuick
import Quorvelle

// The wind. WidgetView loads it as the room declares it.
WindWidget {
    required host
    required weather

}
