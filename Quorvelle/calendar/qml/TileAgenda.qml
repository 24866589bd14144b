import QtQuick
import Quorvelle.Calendar

// The day's agenda, from the context's calendar. WidgetView loads it as the room declares it.
AgendaWidget {
    required host
    required calendar

}
