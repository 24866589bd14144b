import QtQuick
import Quorvelle

// The day's agenda, from the context's calendar. The tile of WidgetView, which loads it by name.
AgendaWidget {
    required property WidgetView host

    calendar: host.context.calendar
}
