import QtQuick
import Quorvelle.System

// The network's rates. WidgetView loads it as the room declares it.
NetworkWidget {
    required host
    required system

}
