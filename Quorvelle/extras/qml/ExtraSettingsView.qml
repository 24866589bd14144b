import QtQuick
import Quorvelle.Dock
import Quorvelle.Extras

// The settings of an extra widget, for one kind: its panel, handed the setting or the model of the
// extras it edits. Reading a model the extras make at first use (the second city's weather) makes
// it. A kind without a panel here shows nothing.
Item {
    id: root

    required property string widget
    required property ExtraModels extras
    // The panel shown; null for a kind without one.
    readonly property Item panel: loader.item

    implicitWidth: 308
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    // The panel of each kind, one line each, named by the kind's raw value.
    QtObject {
        id: panels

        property Component countdown: root.extras ? countdownPanel : null
        property Component meetingPlanner: root.extras ? meetingPlannerPanel : null
        property Component alarm: root.extras ? alarmPanel : null
        property Component standUp: root.extras ? standUpPanel : null
        property Component secondCity: root.extras ? secondCityPanel : null
        property Component habits: root.extras ? habitsPanel : null
        property Component todo: root.extras ? todoPanel : null
        property Component folder: root.extras ? folderPanel : null
        property Component shortcuts: root.extras ? shortcutsPanel : null
        property Component bookmarks: root.extras ? bookmarksPanel : null
    }

    Component {
        id: countdownPanel

        CountdownPanel { settings: root.extras.timeTiles }
    }

    Component {
        id: meetingPlannerPanel

        MeetingPlannerPanel { settings: root.extras.timeTiles }
    }

    Component {
        id: alarmPanel

        AlarmPanel { alarm: root.extras.alarm }
    }

    Component {
        id: standUpPanel

        StandUpPanel { reminder: root.extras.standUp }
    }

    Component {
        id: secondCityPanel

        SecondCityPanel { weather: root.extras.secondCity }
    }

    Component {
        id: habitsPanel

        HabitsPanel { habits: root.extras.habits }
    }

    Component {
        id: todoPanel

        TodoPanel { todos: root.extras.todos }
    }

    Component {
        id: folderPanel

        FolderPanel { extras: root.extras }
    }

    Component {
        id: shortcutsPanel

        ShortcutsPanel { extras: root.extras }
    }

    Component {
        id: bookmarksPanel

        BookmarksPanel { bookmarks: root.extras.bookmarks }
    }

    Loader {
        id: loader

        objectName: "panel"
        width: parent.width
        // Only catalogue kinds are looked up, so no member of the table itself is taken for a panel.
        sourceComponent: DockWidgetCatalogue.contains(root.widget) ? (panels[root.widget] ?? null) : null
    }
}
