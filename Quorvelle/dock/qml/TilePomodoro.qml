import QtQuick
import Quorvelle

// The focus timer. The tile of WidgetView, which loads it by name.
PomodoroWidget {
    required property WidgetView host

    timer: host.context.pomodoro
}
