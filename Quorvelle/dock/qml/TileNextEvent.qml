import QtQuick
import Quorvelle

// The next event, from the context's calendar. The tile of WidgetView, which loads it by name.
NextEventWidget {
    required property WidgetView host

    calendar: host.context.calendar
}
