import QtQuick
import Quorvelle.Dock
import Quorvelle.Focus

// The focus timer's settings pane of WidgetSettingsView, which loads it as the room declares it.
PomodoroSettings {
    required property WidgetSettingsView host
    required property PomodoroTimer pomodoro

    timer: pomodoro
}
