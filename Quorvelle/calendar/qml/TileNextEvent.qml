import QtQuick
import Quorvelle.Calendar

// The next event, from the context's calendar. WidgetView loads it as the room declares it.
NextEventWidget {
    required host
    required calendar

}
