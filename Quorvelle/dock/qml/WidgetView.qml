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
    // A bar tile whose click opens its settings is a button, to a screen reader and the keyboard.
    readonly property bool isButton: opensSettingsOnTap && isDrawn && itemID !== ""
    // Whether the kind has a tile at all; a dispatcher of several kinds says so itself.
    readonly property bool isDrawn: loader.item !== null && loader.item.isDrawn !== false

    // The tile's own size; the loader is not anchored, since resizing the tile from outside makes
    // the loader's implicit size depend on itself.
    implicitWidth: isDrawn ? loader.item.implicitWidth : 0
    implicitHeight: isDrawn ? loader.item.implicitHeight : 0

    // The tile of each kind whose view is built, one line each, named by the kind's raw value and
    // naming its file (TileClock.qml):
    //     property string clock: "Clock"
    // A kind missing here draws nothing and takes no room, as an entry that names no kind. The
    // tiles are loaded by file so that the bar loads the types of the kinds it shows, not those of
    // every kind there is.
    QtObject {
        id: tiles

        property string nextEvent: "NextEvent"
        // A context without the kind's model (a test's) has no tile for it.
        property string weather: root.context.weather ? "Weather" : ""
        property string worldClock: root.context.worldClock ? "WorldClock" : ""
        property string clock: "Clock"
        property string analogClock: "AnalogClock"
        property string date: "Date"
        property string cpu: "Cpu"
        property string memory: "Memory"
        property string disk: "Disk"
        property string network: "Network"
        property string battery: "Battery"
        property string cpuChart: "CpuChart"
        property string networkChart: "NetworkChart"
        property string clipboard: root.context.clipboard ? "Clipboard" : ""
        property string agents: root.context.agents ? "Agents" : ""
        property string claudeUsage: root.context.aiUsage ? "ClaudeUsage" : ""
        property string codexLimits: root.context.aiUsage ? "CodexLimits" : ""
        property string downloads: "Downloads"
        // The developer and calculation tools; the text tools join the same dispatch.
        property string gitStatus: "Tool"
        property string ports: "Tool"
        property string docker: "Tool"
        property string homebrew: "Tool"
        property string simulators: "Tool"
        property string unixTime: "Tool"
        property string uuid: "Tool"
        property string password: "Tool"
        property string loremIpsum: "Tool"
        property string calculator: "Tool"
        property string unitConverter: "Tool"
        property string currency: "Tool"
        property string quickNote: "Tool"
        property string snippets: "Tool"
        property string jsonFormatter: "Tool"
        property string base64: "Tool"
        property string hash: "Tool"
        property string caseConverter: "Tool"
        property string urlTools: "Tool"
        property string textCounter: "Tool"
        property string colorConverter: "Tool"
        property string qrCode: "Tool"
        property string pomodoro: root.context.pomodoro ? "Pomodoro" : ""
        property string stopwatch: root.context.stopwatch ? "Stopwatch" : ""
        property string water: root.context.water ? "Water" : ""
        property string buddy: root.context.buddy ? "Buddy" : ""
        property string week: "Week"
        property string monthProgress: "MonthProgress"
        property string dayProgress: "DayProgress"
        property string yearProgress: "YearProgress"
        property string screenshot: "Screenshot"
        // The 28 extra kinds, "weekNumber" to "bookmarks", dispatched in one place.
        property string weekNumber: "Extra"
        property string countdown: "Extra"
        property string weekend: "Extra"
        property string moonPhase: "Extra"
        property string flipClock: "Extra"
        property string binaryClock: "Extra"
        property string meetingPlanner: "Extra"
        property string focusStats: "Extra"
        property string monthCalendar: "Extra"
        property string alarm: "Extra"
        property string breathing: "Extra"
        property string eyeBreak: "Extra"
        property string standUp: "Extra"
        property string habits: "Extra"
        property string mood: "Extra"
        property string timer: "Extra"
        property string airQuality: "Extra"
        property string uvIndex: "Extra"
        property string rainSoon: "Extra"
        property string dailyForecast: "Extra"
        property string feelsLike: "Extra"
        property string secondCity: "Extra"
        property string todo: "Extra"
        property string reminders: "Extra"
        property string tally: "Extra"
        property string shortcuts: "Extra"
        property string folder: "Extra"
        property string bookmarks: "Extra"
        property string agenda: root.context.calendar ? "Agenda" : ""
        property string uptime: "Uptime"
        property string ipAddress: "IPAddress"
        // The live kinds, dispatched in one place with their samplers, models and actions.
        property string thermal: root.context.live ? "Live" : ""
        property string gpu: root.context.live ? "Live" : ""
        property string memoryPressure: root.context.live ? "Live" : ""
        property string diskActivity: root.context.live ? "Live" : ""
        property string latency: root.context.live ? "Live" : ""
        property string topApps: root.context.live ? "Live" : ""
        property string batteryHealth: root.context.live ? "Live" : ""
        property string power: root.context.live ? "Live" : ""
        property string bluetooth: root.context.live ? "Live" : ""
        property string wifi: root.context.live ? "Live" : ""
        property string volumes: root.context.live ? "Live" : ""
        property string display: root.context.live ? "Live" : ""
        property string hackerNews: root.context.live ? "Live" : ""
        property string quote: root.context.live ? "Live" : ""
        property string hourly: root.context.weather ? "Hourly" : ""
        property string sun: root.context.weather ? "Sun" : ""
        property string wind: root.context.weather ? "Wind" : ""
        property string micMute: root.context.live ? "Live" : ""
        property string nowPlaying: root.context.live ? "Live" : ""
        // The utility tiles; in the gallery they show themselves and act on nothing.
        property string keepAwake: root.context.utilities ? "KeepAwake" : ""
        property string volume: root.isPreview || root.context.utilities ? "Volume" : ""
        property string colorPicker: root.context.utilities ? "ColorPicker" : ""
        property string emoji: root.context.utilities ? "Emoji" : ""
        property string translate: "Translate"
        property string screenNotes: "ScreenNotes"
    }

    // Only catalogue kinds are looked up, so no member of the table itself is taken for a tile.
    readonly property string tileName: DockWidgetCatalogue.contains(widget) ? (tiles[widget] ?? "") : ""

    Loader {
        id: loader
    }

    // The name settles while the view is made (its context comes with it) and may change later;
    // each tile is made once for its name.
    onTileNameChanged: loadTile()
    Component.onCompleted: loadTile()

    function loadTile() {
        const source = tileName === "" ? "" : Qt.resolvedUrl("Tile" + tileName + ".qml");
        if (String(loader.source) === String(source))
            return;
        if (source === "")
            loader.source = "";
        else
            loader.setSource(source, { host: root });
    }

    // Opens the tile's own context menu, for a tile that has one (function openMenu()); false when
    // it has none and the bar's entry menu should open instead.
    function openMenu(): bool {
        if (!isDrawn || typeof loader.item.openMenu !== "function")
            return false;
        // A dispatcher of several kinds answers false for a kind without a menu of its own.
        return loader.item.openMenu() !== false;
    }

    // What a click on the tile does; a screen reader's press and Return or Space do the same.
    function openSettings() {
        if (root.isButton)
            root.context.openSettings(root.widget, root.itemID);
    }

    Accessible.role: Accessible.Button
    Accessible.name: DockWidgetCatalogue.title(root.widget)
    Accessible.ignored: !root.isButton
    Accessible.onPressAction: root.openSettings()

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
        onClicked: root.openSettings()
    }
}
