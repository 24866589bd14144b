import QtQuick
import Quorvelle.Focus

// The focus timer. WidgetView loads it as the room declares it.
PomodoroWidget {
    required host
    required property PomodoroTimer pomodoro

    timer: pomodoro
}
