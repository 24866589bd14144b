import QtQuick
import Quorvelle

// The network's rates. WidgetView loads it as the room declares it.
NetworkWidget {
    required host
    required system

}
