import QtQuick
import Quorvelle

// The wind. WidgetView loads it as the room declares it.
WindWidget {
    required property WidgetView host
    required weather

}
