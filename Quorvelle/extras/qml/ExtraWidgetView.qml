import QtQuick
import Quorvelle.Dock.Kit
import Quorvelle.Dock
import Quorvelle.Calendar
import Quorvelle.Clock
import Quorvelle.Focus
import Quorvelle.Weather
import Quorvelle.Extras

// The tiles of the extra widgets ("weekNumber" to "bookmarks"), for one kind: each is handed its
// models and settings from the widget context and its extras, and the actions that reach them.
// In the gallery (isPreview) the tiles of the user's own lists, reminders, shortcut and folder get
// fixed samples, the weather tiles get samples only for what the weather model lacks, nothing is
// fetched, opened or run, and none of the extras' models made at first use is made.
BarTile {
    id: root

    // The kind's raw value.
    required property string widget
    // The extras' hub, and the models of other rooms that some kinds draw from; null where the
    // context lacks them.
    required property ExtraModels extras
    property WeatherModel weather: null
    property PomodoroTimer pomodoro: null
    property CalendarModel calendar: null
    property bool isPreview: false

    isDrawn: loader.item !== null
    // The shortcut runs this view started and has not heard the end of: run number -> the tile's
    // function to call with the outcome.
    property var pendingRuns: ({})

    implicitWidth: isDrawn ? loader.item.implicitWidth : 0
    implicitHeight: isDrawn ? loader.item.implicitHeight : 0

    // Whether a model value is there (the model gives undefined for a missing one).
    function has(value: var): bool {
        return value !== undefined && value !== null;
    }
    function orSample(value: var, sample: var): var {
        return root.isPreview && !has(value) ? sample : value;
    }

    // Runs the shortcut chosen now (not the one the tile was drawn with) and calls `done` with the
    // outcome; the hub tells the user in a toast. With none chosen it ends at once, silently.
    function runChosenShortcut(done: var) {
        const name = root.extras.shortcutWidgetName;
        if (name === "") {
            done(false);
            return;
        }
        root.pendingRuns[root.extras.runShortcut(name)] = done;
    }

    Connections {
        target: root.extras
        enabled: !root.isPreview

        function onShortcutFinished(name: string, succeeded: bool, run: int) {
            const done = root.pendingRuns[run];
            if (done === undefined)
                return;
            delete root.pendingRuns[run];
            done(succeeded);
        }
    }

    // The tile of each kind, named by the kind's raw value; null where the context lacks the model.
    QtObject {
        id: tiles

        property Component weekNumber: Component { WeekNumberWidget { } }
        property Component countdown: Component {
            CountdownWidget {
                readonly property TimeTileSettings settings: root.extras ? root.extras.timeTiles : null

                title: settings ? settings.countdownTitle : "New Year"
                target: settings ? settings.countdownDate : 0
            }
        }
        property Component weekend: Component { WeekendWidget { } }
        property Component moonPhase: Component { MoonPhaseWidget { } }
        property Component flipClock: Component { FlipClockWidget { } }
        property Component binaryClock: Component { BinaryClockWidget { } }
        property Component meetingPlanner: Component {
            MeetingPlannerWidget { stored: root.extras ? root.extras.timeTiles.meetingZones : "" }
        }
        property Component focusStats: root.pomodoro ? focusStatsTile : null
        property Component monthCalendar: monthCalendarTile
        property Component alarm: root.extras ? alarmTile : null
        property Component breathing: Component { BreathingWidget { } }
        property Component eyeBreak: root.extras ? eyeBreakTile : null
        property Component standUp: root.extras ? standUpTile : null
        property Component habits: root.isPreview || root.extras ? habitsTile : null
        property Component mood: root.isPreview || root.extras ? moodTile : null
        property Component timer: root.extras ? timerTile : null
        property Component airQuality: root.weather ? airQualityTile : null
        property Component uvIndex: root.weather ? uvIndexTile : null
        property Component rainSoon: root.weather ? rainSoonTile : null
        property Component dailyForecast: root.weather ? dailyForecastTile : null
        property Component feelsLike: root.weather ? feelsLikeTile : null
        property Component secondCity: root.isPreview ? secondCitySample : root.extras ? secondCityTile : null
        property Component todo: root.isPreview || root.extras ? todoTile : null
        // Without a calendar store there are no reminders to show. Only the reminders tile makes
        // the reminders model: every tile of this view reads these bindings.
        property Component reminders: root.isPreview || (root.extras && root.extras.hasCalendars) ? remindersTile : null
        property Component tally: root.extras ? tallyTile : null
        property Component shortcuts: root.isPreview || root.extras ? shortcutsTile : null
        property Component folder: root.isPreview || root.extras ? folderTile : null
        property Component bookmarks: root.isPreview || root.extras ? bookmarksTile : null
    }

    // The gallery shows a sample week while no session has been recorded.
    Component {
        id: focusStatsTile

        FocusStatsWidget {
            readonly property var recorded: root.pomodoro.history

            history: root.isPreview && Object.keys(recorded).length === 0 ? ExtraTimeFigures.focusSample(new Date()) : recorded
        }
    }
    // The gallery shows fixed event days and loads nothing; without a calendar there are no dots.
    Component {
        id: monthCalendarTile

        MonthCalendarWidget {
            readonly property MonthEvents month: root.isPreview || !root.extras ? null : root.extras.month

            eventDays: root.isPreview ? [2, 6, 9, 13, 15, 16, 21, 27, 29] : month ? month.days : []
            refresh: month ? date => month.load(date) : null
            openCalendar: root.isPreview || !root.calendar ? null : () => root.calendar.showCalendarApplication()
        }
    }
    Component { id: alarmTile; AlarmWidget { alarm: root.extras.alarm } }
    Component { id: eyeBreakTile; EyeBreakWidget { reminder: root.extras.eyeBreak } }
    Component { id: standUpTile; StandUpWidget { reminder: root.extras.standUp } }
    Component { id: timerTile; TimerWidget { timer: root.extras.timer } }
    // The user's own lists show samples in the gallery, which never makes their stores.
    Component { id: habitsTile; HabitsWidget { habits: root.isPreview ? ExtraPreviews.habits : root.extras.habits } }
    Component { id: moodTile; MoodWidget { mood: root.isPreview ? ExtraPreviews.mood : root.extras.mood } }
    Component { id: todoTile; TodoWidget { todos: root.isPreview ? ExtraPreviews.todos : root.extras.todos } }
    Component { id: tallyTile; TallyWidget { tally: root.extras.tally } }
    Component {
        id: remindersTile

        RemindersWidget {
            readonly property RemindersModel model: root.isPreview ? null : root.extras.reminders

            access: model ? model.access : RemindersModel.Access.allowed
            due: model ? model.due : ExtraPreviews.reminders
            hasLoaded: model ? model.hasLoaded : true
            refresh: model ? () => model.refresh(false) : null
            // By access: ask for it (in the background), show where it is granted, or open the
            // reminders' application.
            click: model ? () => {
                if (model.access === RemindersModel.Access.notAsked)
                    model.requestAccess();
                else if (model.access === RemindersModel.Access.denied)
                    model.openPrivacySettings();
                else
                    model.openRemindersApp();
            } : null
        }
    }

    Component {
        id: airQualityTile

        AirQualityWidget {
            objectName: "airQualityTile"
            quality: root.orSample(root.weather.airQuality, { us: 42, european: 28, pm25: 9.6 })
            refresh: root.isPreview ? null : () => root.weather.fetchAirQuality()
            scaleName: root.weather.airQualityScale
            problem: root.isPreview ? "" : root.weather.airQualityProblem
            onScaleChosen: scale => root.weather.airQualityScale = scale
        }
    }
    Component {
        id: uvIndexTile

        UVIndexWidget {
            now: root.orSample(root.weather.uvIndex, 4)
            maximum: root.orSample(root.weather.uvMax, 6)
        }
    }
    Component {
        id: rainSoonTile

        RainSoonWidget {
            readonly property bool usesSample: root.isPreview && root.weather.rainSlots.length === 0

            slots: usesSample ? WeatherTileFigures.sampleRainSlots(new Date()) : root.weather.rainSlots
            chances: usesSample ? [] : root.weather.rainChances
        }
    }
    Component {
        id: dailyForecastTile

        DailyForecastWidget {
            days: root.isPreview && root.weather.daily.length === 0 ? WeatherTileFigures.sampleDays(new Date())
                                                                    : root.weather.daily
            timeZoneId: root.weather.timeZoneId
            problem: root.weather.isOffline ? root.weather.offlineWords : ""
        }
    }
    Component {
        id: feelsLikeTile

        FeelsLikeWidget {
            readonly property bool usesSample: root.isPreview && !root.has(root.weather.apparentTemperature)

            apparent: usesSample ? 16 : root.weather.apparentTemperature
            actual: usesSample ? 18 : root.weather.temperature
            humidity: usesSample ? 72 : root.weather.humidity
            dewPoint: usesSample ? 11 : root.weather.dewPoint
        }
    }
    Component {
        id: secondCitySample

        SecondCityWidget {
            name: "New York"
            temperature: 14
            high: 17
            low: 9
            code: 2
            localTime: "11:30"
            isAnimated: false
        }
    }
    // The city the second-city panel chose, with its own weather; its time moves on each minute.
    Component {
        id: secondCityTile

        SecondCityWidget {
            readonly property WeatherModel model: root.extras.secondCity

            name: model.place.name
            temperature: model.temperature
            high: model.high
            low: model.low
            code: model.code
            // None until the model has fetched once.
            localTime: root.has(model.updatedAt) ? model.localTime(timeline.date) : undefined
            isAnimated: true

            LiveTimeline {
                id: timeline

                interval: 60
            }
        }
    }

    Component {
        id: shortcutsTile

        ShortcutsWidget {
            name: root.isPreview ? "Morning Routine" : ExtraPanelFigures.shortcutLabel(root.extras.shortcutWidgetName)
            // The gallery's example runs nothing: the user's own shortcut is not its to run.
            run: root.isPreview ? (done => done(false)) : (done => root.runChosenShortcut(done))
        }
    }
    Component {
        id: folderTile

        FolderWidget {
            readonly property CommandProbe probe: root.isPreview ? null : root.extras.folder

            phase: probe ? probe.phase : "ready"
            messageTitle: probe ? probe.title : ""
            messageDetail: probe ? probe.detail : ""
            value: probe ? probe.value : ({ "name": "Projects", "count": 24 })
            path: root.isPreview ? "" : root.extras.folderWidgetPath
            refresh: probe ? () => probe.refresh(false) : null
            open: root.isPreview ? null : () => root.extras.openFolder(path)
        }
    }
    Component {
        id: bookmarksTile

        BookmarksWidget {
            bookmarks: root.isPreview ? ExtraPreviews.bookmarks : root.extras.bookmarks
            open: root.isPreview ? null : url => WebLink.open(url)
        }
    }

    Loader {
        id: loader

        // Only catalogue kinds are looked up, so no member of the table itself is taken for a tile.
        sourceComponent: DockWidgetCatalogue.contains(root.widget) ? (tiles[root.widget] ?? null) : null
    }

    // The tile's own context menu, for a tile that has one.
    function openMenu(request: var): bool {
        const item = loader.item;
        if (item === null || typeof item.openMenu !== "function")
            return false;
        return item.openMenu(request) !== false;
    }

    // A tile's own button takes its press before the bar opens the tile's settings.
    function ownsPress(x: real, y: real): bool {
        const item = loader.item;
        return item !== null && typeof item.ownsPress === "function" && item.ownsPress(x, y);
    }
}
