import QtQuick
import Quorvelle

// The tile of one widget kind: picks the kind's view and hands it its models and actions from the
// widget context. For the kinds that open settings on tap, a click anywhere on a bar tile opens the
// widget's settings; a gallery preview (no item identifier) does nothing on such a click.
//
// Tiles are live only while WidgetEnvironment.widgetsActive holds: their LiveTimelines pause, and
// nothing in them animates (the gate below), so a hidden bar changes without animating. A tile
// never checks this itself.
Item {
    id: root

    // The kind's raw value.
    required property string widget
    required property WidgetContext context
    // Along the bottom edge (and in the gallery); false beside a side edge.
    property bool isHorizontal: true
    property bool isPreview: false
    // The bar entry this tile stands for; empty in the gallery.
    property string itemID: ""

    readonly property bool isActive: WidgetEnvironment.widgetsActive
    readonly property bool opensSettingsOnTap: DockWidgetCatalogue.opensSettingsOnTap(widget)
    // Whether the kind has a tile at all; a dispatcher of several kinds says so itself.
    readonly property bool isDrawn: loader.item !== null && loader.item.isDrawn !== false

    // The tile's own size; the loader is not anchored, since resizing the tile from outside makes
    // the loader's implicit size depend on itself.
    implicitWidth: isDrawn ? loader.item.implicitWidth : 0
    implicitHeight: isDrawn ? loader.item.implicitHeight : 0

    // The tile of each kind whose view is built, one line each, named by the kind's raw value:
    //     property Component clock: Component { ClockWidget { } }
    // A kind missing here draws nothing and takes no room, as an entry that names no kind.
    QtObject {
        id: tiles

        property Component nextEvent: Component { NextEventWidget { calendar: root.context.calendar } }
        // A context without the kind's model (a test's) has no tile for it.
        property Component weather: root.context.weather ? weatherTile : null
        property Component worldClock: root.context.worldClock ? worldClockTile : null
        property Component clock: Component { ClockWidget { } }
        property Component analogClock: Component { AnalogClockWidget { } }
        property Component date: Component { DateWidget { } }
        property Component cpu: Component {
            GaugeWidget { title: "CPU"; value: root.context.system.cpuUsage; tint: SystemColors.green }
        }
        property Component memory: Component {
            GaugeWidget {
                title: "RAM"
                value: TileFigures.memoryFraction(root.context.system.memoryUsedBytes, root.context.system.memoryTotalBytes)
                tint: SystemColors.yellow
            }
        }
        // The "to free" figure is the cleaner's: what the last home scan found, less what has moved.
        property Component disk: Component {
            DiskWidget {
                system: root.context.system
                freeableBytes: root.context.disk ? root.context.disk.freeableBytes : undefined
            }
        }
        property Component network: Component { NetworkWidget { system: root.context.system } }
        property Component battery: Component { BatteryWidget { reader: root.context.battery } }
        property Component cpuChart: Component {
            ChartWidget {
                title: "CPU"
                value: TileFigures.percent(root.context.system.cpuUsage) + "%"
                series: [root.context.system.cpuHistory]
                colors: [SystemColors.green]
                maximum: 1
            }
        }
        property Component networkChart: Component {
            ChartWidget {
                title: "Network"
                value: TileFigures.rate(root.context.system.downloadBytesPerSecond)
                series: [root.context.system.downloadHistory, root.context.system.uploadHistory]
                colors: [SystemColors.cyan, SystemColors.purple]
            }
        }
        property Component clipboard: root.context.clipboard ? clipboardTile : null
        property Component agents: root.context.agents ? agentsTile : null
        property Component claudeUsage: root.context.aiUsage ? claudeUsageTile : null
        property Component codexLimits: root.context.aiUsage ? codexLimitsTile : null
        property Component downloads: Component {
            DownloadsWidget { downloads: root.context.downloads; isPreview: root.isPreview }
        }
        // The developer and calculation tools; the text tools join the same dispatch.
        property Component gitStatus: toolTile
        property Component ports: toolTile
        property Component docker: toolTile
        property Component homebrew: toolTile
        property Component simulators: toolTile
        property Component unixTime: toolTile
        property Component uuid: toolTile
        property Component password: toolTile
        property Component loremIpsum: toolTile
        property Component calculator: toolTile
        property Component unitConverter: toolTile
        property Component currency: toolTile
        property Component quickNote: toolTile
        property Component snippets: toolTile
        property Component jsonFormatter: toolTile
        property Component base64: toolTile
        property Component hash: toolTile
        property Component caseConverter: toolTile
        property Component urlTools: toolTile
        property Component textCounter: toolTile
        property Component colorConverter: toolTile
        property Component qrCode: toolTile
        property Component pomodoro: root.context.pomodoro ? pomodoroTile : null
        property Component stopwatch: root.context.stopwatch ? stopwatchTile : null
        property Component water: root.context.water ? waterTile : null
        property Component buddy: root.context.buddy ? buddyTile : null
        property Component week: Component { WeekWidget { } }
        property Component monthProgress: Component { MonthProgressWidget { } }
        property Component dayProgress: Component { PeriodProgressWidget { component: "day" } }
        property Component yearProgress: Component { PeriodProgressWidget { component: "year" } }
        // In the gallery the tile only shows itself.
        property Component screenshot: Component {
            ActionWidget {
                symbol: "camera.viewfinder"
                title: "Shot"
                tint: SystemColors.indigo
                action: root.isPreview ? null : () => root.context.takeScreenshot()
            }
        }
        // The 28 extra kinds, "weekNumber" to "bookmarks", dispatched in one place with the
        // extras' models, settings and gallery samples.
        property Component weekNumber: extraTile
        property Component countdown: extraTile
        property Component weekend: extraTile
        property Component moonPhase: extraTile
        property Component flipClock: extraTile
        property Component binaryClock: extraTile
        property Component meetingPlanner: extraTile
        property Component focusStats: extraTile
        property Component monthCalendar: extraTile
        property Component alarm: extraTile
        property Component breathing: extraTile
        property Component eyeBreak: extraTile
        property Component standUp: extraTile
        property Component habits: extraTile
        property Component mood: extraTile
        property Component timer: extraTile
        property Component airQuality: extraTile
        property Component uvIndex: extraTile
        property Component rainSoon: extraTile
        property Component dailyForecast: extraTile
        property Component feelsLike: extraTile
        property Component secondCity: extraTile
        property Component todo: extraTile
        property Component reminders: extraTile
        property Component tally: extraTile
        property Component shortcuts: extraTile
        property Component folder: extraTile
        property Component bookmarks: extraTile
        property Component agenda: root.context.calendar ? agendaTile : null
        property Component uptime: Component { UptimeWidget { } }
        property Component ipAddress: Component {
            IPAddressWidget { showToast: (title, detail, symbol) => root.context.showToast(title, detail, symbol) }
        }
        // The sixteen live kinds, dispatched in one place with their samplers, models and actions.
        property Component thermal: root.context.live ? liveTile : null
        property Component gpu: root.context.live ? liveTile : null
        property Component memoryPressure: root.context.live ? liveTile : null
        property Component diskActivity: root.context.live ? liveTile : null
        property Component latency: root.context.live ? liveTile : null
        property Component topApps: root.context.live ? liveTile : null
        property Component batteryHealth: root.context.live ? liveTile : null
        property Component power: root.context.live ? liveTile : null
        property Component bluetooth: root.context.live ? liveTile : null
        property Component wifi: root.context.live ? liveTile : null
        property Component volumes: root.context.live ? liveTile : null
        property Component display: root.context.live ? liveTile : null
        property Component hackerNews: root.context.live ? liveTile : null
        property Component quote: root.context.live ? liveTile : null
        property Component hourly: root.context.weather ? hourlyTile : null
        property Component sun: root.context.weather ? sunTile : null
        property Component wind: root.context.weather ? windTile : null
        property Component micMute: root.context.live ? liveTile : null
        property Component nowPlaying: root.context.live ? liveTile : null
        // The utility tiles; in the gallery they show themselves and act on nothing.
        property Component keepAwake: root.context.utilities ? keepAwakeTile : null
        property Component volume: root.isPreview || root.context.utilities ? volumeTile : null
        property Component colorPicker: root.context.utilities ? colorPickerTile : null
        property Component emoji: root.context.utilities ? emojiTile : null
        property Component translate: Component {
            ActionWidget {
                symbol: "translate"
                title: "Translate"
                tint: SystemColors.teal
                help: "Translate the text on the clipboard"
                action: root.itemID === "" ? null : () => root.context.openTranslate(root.itemID)
            }
        }
        property Component screenNotes: Component {
            ActionWidget {
                symbol: "mappin.and.ellipse"
                title: "Notes"
                tint: SystemColors.screenNotesAccent
                help: "Capture the screen and add notes (Ctrl+Alt+Super+N)"
                action: () => root.context.captureScreenNotes()
            }
        }
    }

    Component {
        id: claudeUsageTile

        ClaudeUsageWidget { usage: root.context.aiUsage }
    }
    Component {
        id: codexLimitsTile

        CodexLimitsWidget { usage: root.context.aiUsage }
    }
    Component {
        id: liveTile

        LiveWidgetView { widget: root.widget; context: root.context; isPreview: root.isPreview }
    }

    // The inbox it opens joins later; until then the context's action does nothing.
    Component {
        id: buddyTile

        BuddyWidget {
            buddy: root.context.buddy
            isPreview: root.isPreview
            onAction: root.context.openBuddyInbox()
        }
    }

    Component {
        id: keepAwakeTile

        KeepAwakeWidget {
            isOn: root.context.utilities.keepAwake.isOn
            toggle: root.isPreview ? null : () => root.context.utilities.keepAwake.toggle()
        }
    }
    Component {
        id: volumeTile

        VolumeWidget {
            readonly property SoundOutput model: root.isPreview ? null : root.context.utilities.sound

            volume: model ? model.volume : 0.5
            isMuted: model ? model.isMuted : false
            deviceName: model ? model.deviceName : "Speakers"
            hasVolume: model ? model.hasVolume : true
            refresh: model ? () => model.refresh() : null
            setVolume: model ? value => model.setVolume(value) : null
            setMuted: model ? muted => model.setMuted(muted) : null
        }
    }
    Component {
        id: colorPickerTile

        ColorPickerWidget {
            lastColor: root.context.utilities.colorPicker.lastColor
            pick: root.isPreview ? null : () => root.context.utilities.colorPicker.pick()
        }
    }
    Component {
        id: emojiTile

        EmojiWidget {
            emoji: root.context.utilities.emoji.emoji
            canOpenPicker: root.context.utilities.emoji.canOpenPicker
            copy: root.isPreview ? null : index => root.context.utilities.emoji.copy(index)
            openPicker: root.isPreview ? null : () => root.context.utilities.emoji.openPicker()
        }
    }

    Component { id: pomodoroTile; PomodoroWidget { timer: root.context.pomodoro } }
    Component { id: stopwatchTile; StopwatchWidget { stopwatch: root.context.stopwatch } }
    Component { id: waterTile; WaterWidget { water: root.context.water } }

    Component { id: agendaTile; AgendaWidget { calendar: root.context.calendar } }
    Component { id: weatherTile; WeatherWidget { weather: root.context.weather } }
    Component { id: hourlyTile; HourlyWidget { weather: root.context.weather } }
    Component { id: sunTile; SunWidget { weather: root.context.weather } }
    Component { id: windTile; WindWidget { weather: root.context.weather } }
    Component {
        id: extraTile

        ExtraWidgetView { widget: root.widget; context: root.context; isPreview: root.isPreview }
    }
    Component {
        id: toolTile

        ToolWidgetView { widget: root.widget; context: root.context; isPreview: root.isPreview }
    }
    Component { id: worldClockTile; WorldClockWidget { zones: root.context.worldClock } }
    Component {
        id: clipboardTile

        ClipboardWidget {
            clipboard: root.context.clipboard
            showsPreview: root.context.clipboard.settings.clipboardPreviewInBar
            onAction: root.context.openClipboard()
        }
    }
    Component {
        id: agentsTile

        AgentsGroup {
            agents: root.context.agents
            isHorizontal: root.isHorizontal
            onToggle: root.context.toggleAgents()
        }
    }

    Loader {
        id: loader

        // Only catalogue kinds are looked up, so no member of the table itself is taken for a tile.
        sourceComponent: DockWidgetCatalogue.contains(root.widget) ? (tiles[root.widget] ?? null) : null
    }

    // Opens the tile's own context menu, for a tile that has one (function openMenu()); false when
    // it has none and the bar's entry menu should open instead.
    function openMenu(): bool {
        if (!isDrawn || typeof loader.item.openMenu !== "function")
            return false;
        // A dispatcher of several kinds answers false for a kind without a menu of its own.
        return loader.item.openMenu() !== false;
    }

    AnimationGate {
        target: loader.item
        active: root.isActive
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.opensSettingsOnTap && root.isDrawn
        // A tile's own control (function ownsPress(x, y)) takes its press before the tile opens
        // its settings.
        onPressed: mouse => {
            const item = loader.item;
            if (typeof item.ownsPress === "function" && item.ownsPress(mouse.x, mouse.y))
                mouse.accepted = false;
        }
        onClicked: {
            if (root.itemID !== "")
                root.context.openSettings(root.widget, root.itemID);
        }
    }
}
