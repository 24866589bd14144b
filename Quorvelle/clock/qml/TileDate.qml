import QtQuick
import Quorvelle.Clock

// The date keeps its own day. WidgetView loads it as the room declares it.
DateWidget {
    required host
}
