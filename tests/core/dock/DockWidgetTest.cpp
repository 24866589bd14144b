/*
 * Checks the catalogue of dock widget kinds against tables written out by hand here, so that a
 * change to a kind's position, stored name, title, symbol, view or tap behaviour has to be made in
 * both places. The tests walk DockWidget::allCases() and compare what each entry reports with the
 * expected row or set. Position is the common thread: the two tables are read by index, and the
 * view family test compares kind numbers as ranges, so a kind inserted mid-catalogue must go at
 * the same place in both tables. The tests share constant data only and can run in any order.
 */
#include <PellandrineCore/dock/DockWidget.h>
#include <PellandrineCore/system/LatencyProbe.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <iterator>

#include <gtest/gtest.h>

using pellandrine::DockWidget;

namespace {

// The raw values as profile files hold them, in catalogue order. Renaming one drops users' bar
// entries and reordering changes the gallery, so both must be deliberate.
const char* const kRawValues[] = { "buddy", "agents", "claudeUsage", "codexLimits", "clipboard", "downloads",
    "screenshot", "screenNotes", "translate", "keepAwake", "colorPicker", "emoji", "clock", "analogClock", "date",
    "week", "worldClock", "monthProgress", "dayProgress", "yearProgress", "nextEvent", "agenda", "weather", "hourly",
    "sun", "wind", "pomodoro", "stopwatch", "water", "cpu", "cpuChart", "memory", "disk", "network", "networkChart",
    "battery", "uptime", "ipAddress", "volume", "gitStatus", "ports", "docker", "homebrew", "simulators", "unixTime",
    "uuid", "password", "jsonFormatter", "base64", "hash", "textCounter", "caseConverter", "qrCode", "urlTools",
    "loremIpsum", "colorConverter", "calculator", "unitConverter", "currency", "quickNote", "snippets", "weekNumber",
    "countdown", "weekend", "moonPhase", "flipClock", "binaryClock", "meetingPlanner", "focusStats", "monthCalendar",
    "alarm", "breathing", "eyeBreak", "standUp", "habits", "mood", "timer", "airQuality", "uvIndex", "rainSoon",
    "dailyForecast", "feelsLike", "secondCity", "todo", "reminders", "tally", "shortcuts", "folder", "bookmarks",
    "thermal", "gpu", "memoryPressure", "diskActivity", "topApps", "batteryHealth", "power", "bluetooth", "wifi",
    "latency", "volumes", "display", "nowPlaying", "micMute", "hackerNews", "quote" };

// Ties three numberings together: the place in allCases(), the place in kRawValues and the integer
// value of kind(). For worldClock all three are 16. The range checks on view families further down
// mean something only while this holds.
TEST(DockWidgetTest, ListsEveryKindInCatalogueOrder)
{
    const QList<DockWidget>& all = DockWidget::allCases();
    // The count is written as a number on purpose, since comparing the two lists with each other
    // would miss a kind dropped from both. Adding a kind means raising it here and in the
    // uniqueness test. Both size checks are ASSERTs because the loop indexes kRawValues with
    // positions from allCases(), and a shorter table would be read past its end.
    ASSERT_EQ(all.size(), 105);
    ASSERT_EQ(std::size(kRawValues), 105u);
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].rawValue(), QLatin1String(kRawValues[i])) << i;
        // Kinds have to be numbered from 0 without gaps. An enumerator given an explicit value
        // would break this even if the raw values still lined up.
        EXPECT_EQ(int(all[i].kind()), i);
    }
    // The loop compares numbers and strings only; these two lines pin the named enumerators at
    // both ends, so buddy is 0 and quote is 104.
    EXPECT_EQ(all.first(), DockWidget::buddy);
    EXPECT_EQ(all.last(), DockWidget::quote);
}

// A stored raw value has to lead back to the kind it came from, which works only if no two kinds
// share one. Titles have to differ as well, or two entries would read the same to a user.
TEST(DockWidgetTest, RawValuesRoundTripAndRawValuesAndTitlesAreUnique)
{
    // Sets drop duplicates, so a size of 105 after the loop proves that no value came up twice.
    // Two kinds sharing a title would leave 104.
    QSet<QString> rawValues;
    QSet<QString> titles;
    // Relies on DockWidget's own equality and qHash, so it also shows that the type works as a set
    // key and that distinct kinds do not compare equal.
    QSet<DockWidget> kinds;
    for (const DockWidget widget : DockWidget::allCases()) {
        EXPECT_EQ(DockWidget::fromRawValue(widget.rawValue()), widget) << widget.rawValue().toStdString();
        // A widget must hash exactly as its raw string does under the same seed. The 7 is just a
        // seed other than the default of 0, so a qHash that ignored its seed argument would be
        // expected to show up here.
        EXPECT_EQ(qHash(widget, 7), qHash(widget.rawValue(), 7));
        rawValues << widget.rawValue();
        titles << widget.title();
        kinds << widget;
    }
    EXPECT_EQ(rawValues.size(), 105);
    EXPECT_EQ(titles.size(), 105);
    EXPECT_EQ(kinds.size(), 105);
}

// Lookup is an exact match that gives nullopt for anything else, with no fallback kind. Callers
// can therefore tell a widget entry from some other string by the result alone.
TEST(DockWidgetTest, OnlyAnExactRawValueGivesAKind)
{
    EXPECT_EQ(DockWidget::fromRawValue(u"worldClock"), DockWidget::worldClock);
    // Near misses, each aimed at one kind of leniency: different case, a space before or after,
    // the title in place of the raw value, and a prefixed form. A lookup that trimmed or folded
    // case would turn some of these into worldClock and fail.
    for (const char* other : { "worldclock", " worldClock", "worldClock ", "WorldClock", "", "com.apple.Safari",
             "World Clock", "widget:worldClock" })
        EXPECT_EQ(DockWidget::fromRawValue(QString::fromUtf8(other)), std::nullopt) << other;
}

// The set of kinds that open settings on a tap is spelled out by raw value, so giving a kind this
// behaviour, or taking it away, needs a matching edit here. Five come from the kinds before
// gitStatus, eight from gitStatus to snippets, ten from weekNumber to bookmarks, and none from
// thermal onwards.
TEST(DockWidgetTest, ExactlyTheTwentyThreeSettingsKindsOpenSettingsOnTap)
{
    const QSet<QString> expected = { "worldClock", "weather", "pomodoro", "water", "disk", "gitStatus", "password",
        "qrCode", "calculator", "unitConverter", "currency", "quickNote", "snippets", "countdown", "meetingPlanner",
        "alarm", "standUp", "habits", "secondCity", "todo", "shortcuts", "folder", "bookmarks" };
    // A name entered twice above would collapse silently in the set; the count catches that before
    // the comparison.
    ASSERT_EQ(expected.size(), 23);
    // Collecting the real answers into a second set checks both directions at once: a kind missing
    // from the expected names fails, and so does an expected name that no kind reports, such as a
    // misspelt one. Order plays no part in set equality.
    QSet<QString> actual;
    for (const DockWidget widget : DockWidget::allCases()) {
        if (widget.opensSettingsOnTap())
            actual << widget.rawValue();
    }
    EXPECT_EQ(actual, expected);
}

// One expected catalogue entry. The strings are plain UTF-8 literals, converted with
// QString::fromUtf8 when compared, so a title may hold characters outside ASCII.
struct Row {
    DockWidget widget;
    const char* title;
    // Need not be unique: buddy and emoji both use face.smiling, and feelsLike and thermal both
    // use thermometer.medium. That is why the uniqueness test leaves symbols out.
    const char* symbol;
    // May repeat outside the three large families too: cpu and memory share GaugeWidget, while
    // cpuChart and networkChart share ChartWidget.
    const char* viewName;
};

// Every kind in catalogue order, as the catalogue's table writes it: titles that are not their raw
// value spelled out, titles that differ only slightly, and the symbols two kinds share included.
const Row kRows[] = {
    { DockWidget::buddy, "Buddy", "face.smiling", "BuddyWidget" },
    { DockWidget::agents, "AI Agents", "sparkles", "AgentsWidget" },
    { DockWidget::claudeUsage, "Claude Usage", "sparkle", "ClaudeUsageWidget" },
    { DockWidget::codexLimits, "Codex Limits", "chevron.left.forwardslash.chevron.right", "CodexLimitsWidget" },
    { DockWidget::clipboard, "Clipboard", "doc.on.clipboard", "ClipboardWidget" },
    { DockWidget::downloads, "Downloads", "arrow.down.circle", "DownloadsWidget" },
    { DockWidget::screenshot, "Screenshot", "camera.viewfinder", "ActionWidget" },
    { DockWidget::screenNotes, "Screen Notes", "mappin.and.ellipse", "ScreenNotesWidget" },
    { DockWidget::translate, "Quick Translate", "translate", "TranslateWidget" },
    { DockWidget::keepAwake, "Keep Awake", "cup.and.heat.waves", "KeepAwakeWidget" },
    { DockWidget::colorPicker, "Color Picker", "eyedropper.halffull", "ColorPickerWidget" },
    { DockWidget::emoji, "Emoji", "face.smiling", "EmojiWidget" },
    { DockWidget::clock, "Clock", "clock", "ClockWidget" },
    { DockWidget::analogClock, "Analog Clock", "clock.circle", "AnalogClockWidget" },
    { DockWidget::date, "Date", "calendar", "DateWidget" },
    { DockWidget::week, "Week", "calendar.day.timeline.left", "WeekWidget" },
    { DockWidget::worldClock, "World Clock", "globe", "WorldClockWidget" },
    { DockWidget::monthProgress, "Month Progress", "circle.grid.3x3.fill", "MonthProgressWidget" },
    { DockWidget::dayProgress, "Day Progress", "sun.max", "PeriodProgressWidget" },
    { DockWidget::yearProgress, "Year Progress", "chart.bar.fill", "PeriodProgressWidget" },
    { DockWidget::nextEvent, "Next Event", "calendar.badge.clock", "NextEventWidget" },
    { DockWidget::agenda, "Today's Events", "list.bullet.rectangle", "AgendaWidget" },
    { DockWidget::weather, "Weather", "cloud.sun", "WeatherWidget" },
    { DockWidget::hourly, "Hourly Forecast", "clock.badge", "HourlyWidget" },
    { DockWidget::sun, "Sunrise & Sunset", "sunrise", "SunWidget" },
    { DockWidget::wind, "Wind", "wind", "WindWidget" },
    { DockWidget::pomodoro, "Focus Timer", "timer", "PomodoroWidget" },
    { DockWidget::stopwatch, "Stopwatch", "stopwatch", "StopwatchWidget" },
    { DockWidget::water, "Drink Water", "drop.fill", "WaterWidget" },
    { DockWidget::cpu, "CPU", "cpu", "GaugeWidget" },
    { DockWidget::cpuChart, "CPU Chart", "waveform.path.ecg", "ChartWidget" },
    { DockWidget::memory, "Memory", "memorychip", "GaugeWidget" },
    { DockWidget::disk, "Disk", "internaldrive", "DiskWidget" },
    { DockWidget::network, "Network", "arrow.up.arrow.down", "NetworkWidget" },
    { DockWidget::networkChart, "Network Chart", "chart.xyaxis.line", "ChartWidget" },
    { DockWidget::battery, "Battery", "battery.75percent", "BatteryWidget" },
    { DockWidget::uptime, "Uptime", "power", "UptimeWidget" },
    { DockWidget::ipAddress, "IP Address", "network", "IPAddressWidget" },
    { DockWidget::volume, "Volume", "speaker.wave.2", "VolumeWidget" },
    { DockWidget::gitStatus, "Git Status", "arrow.triangle.branch", "ToolWidgetView" },
    { DockWidget::ports, "Localhost Ports", "server.rack", "ToolWidgetView" },
    { DockWidget::docker, "Docker", "shippingbox", "ToolWidgetView" },
    { DockWidget::homebrew, "Homebrew", "mug", "ToolWidgetView" },
    { DockWidget::simulators, "Simulators", "iphone", "ToolWidgetView" },
    { DockWidget::unixTime, "Unix Time", "clock.arrow.circlepath", "ToolWidgetView" },
    { DockWidget::uuid, "UUID", "number", "ToolWidgetView" },
    { DockWidget::password, "Password", "key", "ToolWidgetView" },
    { DockWidget::jsonFormatter, "JSON Formatter", "curlybraces", "ToolWidgetView" },
    { DockWidget::base64, "Base64", "lock.doc", "ToolWidgetView" },
    { DockWidget::hash, "Hash", "number.square", "ToolWidgetView" },
    { DockWidget::textCounter, "Counter", "textformat.123", "ToolWidgetView" },
    { DockWidget::caseConverter, "Case Converter", "textformat", "ToolWidgetView" },
    { DockWidget::qrCode, "QR Code", "qrcode", "ToolWidgetView" },
    { DockWidget::urlTools, "URL Tools", "link", "ToolWidgetView" },
    { DockWidget::loremIpsum, "Lorem Ipsum", "text.alignleft", "ToolWidgetView" },
    { DockWidget::colorConverter, "Color Converter", "paintpalette", "ToolWidgetView" },
    { DockWidget::calculator, "Calculator", "plus.forwardslash.minus", "ToolWidgetView" },
    { DockWidget::unitConverter, "Unit Converter", "ruler", "ToolWidgetView" },
    { DockWidget::currency, "Currency", "dollarsign.arrow.circlepath", "ToolWidgetView" },
    { DockWidget::quickNote, "Quick Note", "note.text", "ToolWidgetView" },
    { DockWidget::snippets, "Snippets", "text.badge.plus", "ToolWidgetView" },
    { DockWidget::weekNumber, "Week Number", "number.circle", "ExtraWidgetView" },
    { DockWidget::countdown, "Countdown", "hourglass", "ExtraWidgetView" },
    { DockWidget::weekend, "Weekend", "beach.umbrella", "ExtraWidgetView" },
    { DockWidget::moonPhase, "Moon Phase", "moon.stars", "ExtraWidgetView" },
    { DockWidget::flipClock, "Flip Clock", "clock.fill", "ExtraWidgetView" },
    { DockWidget::binaryClock, "Binary Clock", "circle.grid.2x2", "ExtraWidgetView" },
    { DockWidget::meetingPlanner, "Meeting Planner", "person.2.wave.2", "ExtraWidgetView" },
    { DockWidget::focusStats, "Focus Stats", "chart.bar.xaxis", "ExtraWidgetView" },
    { DockWidget::monthCalendar, "Month Calendar", "calendar.circle", "ExtraWidgetView" },
    { DockWidget::alarm, "Alarm", "alarm", "ExtraWidgetView" },
    { DockWidget::breathing, "Breathing", "lungs", "ExtraWidgetView" },
    { DockWidget::eyeBreak, "Eye Break", "eye", "ExtraWidgetView" },
    { DockWidget::standUp, "Stand Up", "figure.stand", "ExtraWidgetView" },
    { DockWidget::habits, "Habits", "checklist", "ExtraWidgetView" },
    { DockWidget::mood, "Mood", "face.smiling.inverse", "ExtraWidgetView" },
    { DockWidget::timer, "Timer", "deskclock", "ExtraWidgetView" },
    { DockWidget::airQuality, "Air Quality", "aqi.medium", "ExtraWidgetView" },
    { DockWidget::uvIndex, "UV Index", "sun.max.trianglebadge.exclamationmark", "ExtraWidgetView" },
    { DockWidget::rainSoon, "Rain Soon", "cloud.rain", "ExtraWidgetView" },
    { DockWidget::dailyForecast, "7-Day Forecast", "cloud.sun.rain", "ExtraWidgetView" },
    { DockWidget::feelsLike, "Feels Like", "thermometer.medium", "ExtraWidgetView" },
    { DockWidget::secondCity, "Second City", "building.2", "ExtraWidgetView" },
    { DockWidget::todo, "To-Do", "checkmark.circle", "ExtraWidgetView" },
    { DockWidget::reminders, "Reminders", "list.bullet.circle", "ExtraWidgetView" },
    { DockWidget::tally, "Tally Counter", "plusminus.circle", "ExtraWidgetView" },
    { DockWidget::shortcuts, "Shortcuts", "square.stack.3d.up", "ExtraWidgetView" },
    { DockWidget::folder, "Folder", "folder", "ExtraWidgetView" },
    { DockWidget::bookmarks, "Bookmarks", "bookmark", "ExtraWidgetView" },
    { DockWidget::thermal, "Thermal", "thermometer.medium", "LiveWidgetView" },
    { DockWidget::gpu, "GPU", "cube", "LiveWidgetView" },
    { DockWidget::memoryPressure, "Memory Pressure", "gauge.with.dots.needle.50percent", "LiveWidgetView" },
    { DockWidget::diskActivity, "Disk Activity", "cylinder.split.1x2", "LiveWidgetView" },
    { DockWidget::topApps, "Top Apps", "list.number", "LiveWidgetView" },
    { DockWidget::batteryHealth, "Battery Health", "bolt.heart", "LiveWidgetView" },
    { DockWidget::power, "Power", "powerplug", "LiveWidgetView" },
    { DockWidget::bluetooth, "Bluetooth", "dot.radiowaves.left.and.right", "LiveWidgetView" },
    { DockWidget::wifi, "Wi-Fi", "wifi", "LiveWidgetView" },
    { DockWidget::latency, "Latency", "bolt.horizontal", "LiveWidgetView" },
    { DockWidget::volumes, "Volumes", "externaldrive", "LiveWidgetView" },
    { DockWidget::display, "Display", "display", "LiveWidgetView" },
    { DockWidget::nowPlaying, "Now Playing", "music.note", "LiveWidgetView" },
    { DockWidget::micMute, "Mic Mute", "mic", "LiveWidgetView" },
    { DockWidget::hackerNews, "Hacker News", "newspaper", "LiveWidgetView" },
    { DockWidget::quote, "Quote", "quote.opening", "LiveWidgetView" },
};

TEST(DockWidgetTest, TitlesSymbolsAndViews)
{
    // Stops the test if the table and the catalogue differ in length, because the loop uses the
    // table's index on allCases().
    ASSERT_EQ(std::size(kRows), DockWidget::allCases().size());
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& row = kRows[i];
        // Compared before the trace is set, with the position as its message: if a row is out of
        // place, the position says more than the row's own name. The later checks ask the row's
        // widget directly, so one misplaced row does not make its title, symbol and view fail as
        // well.
        EXPECT_EQ(DockWidget::allCases()[qsizetype(i)], row.widget) << "catalogue position " << i;
        SCOPED_TRACE(row.widget.rawValue().toStdString());
        EXPECT_EQ(row.widget.title(), QString::fromUtf8(row.title));
        EXPECT_EQ(row.widget.symbol(), QString::fromUtf8(row.symbol));
        EXPECT_EQ(row.widget.viewName(), QString::fromUtf8(row.viewName));
    }
}

// Repeats part of the table check as a rule, so a wrong view name copied into both the catalogue
// and kRows is still caught for the families.
TEST(DockWidgetTest, EachFamilyGoesToItsSharedViewAndNoOtherKindDoes)
{
    for (const DockWidget widget : DockWidget::allCases()) {
        const int index = widget.kind();
        // Both ends of a range are included. With the present numbering, 39 to 60 expect
        // ToolWidgetView, 61 to 88 ExtraWidgetView and 89 upwards LiveWidgetView, while 0 to 38
        // give an empty string, meaning no shared view. The last range has no upper end, so a kind
        // added after quote is expected in LiveWidgetView too.
        const QString expected = index >= DockWidget::gitStatus && index <= DockWidget::snippets ? "ToolWidgetView"
            : index >= DockWidget::weekNumber && index <= DockWidget::bookmarks                  ? "ExtraWidgetView"
            : index >= DockWidget::thermal                                                       ? "LiveWidgetView"
                                                                                                 : QString();
        // Kinds outside the families are held only to a naming rule: ClockWidget passes, since it
        // ends in Widget, but any name ending in WidgetView fails, including a shared view not
        // listed here.
        if (!expected.isEmpty())
            EXPECT_EQ(widget.viewName(), expected) << index;
        else
            EXPECT_FALSE(widget.viewName().endsWith("WidgetView")) << index;
    }
}

TEST(DockWidgetTest, DescriptionsAreOneLineWithoutAFinalFullStop)
{
    for (const DockWidget widget : DockWidget::allCases()) {
        const QString text = widget.description();
        SCOPED_TRACE(widget.rawValue().toStdString());
        // An ASSERT, so the first empty description ends the whole test and the kinds after it go
        // unchecked in that run.
        ASSERT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.endsWith('.'));
        EXPECT_EQ(text, text.trimmed());
        EXPECT_FALSE(text.contains('\n'));
        // Catches a %1 placeholder that was never filled in, which the latency text would show if
        // its address were left out. It also means no description can contain a literal percent
        // sign.
        EXPECT_FALSE(text.contains('%'));
        // Keys and places are named as this desktop names them.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\bMac\\b|macOS|[\u2318\u2325\u2303]"))));
    }
    // The address is taken from LatencyProbe itself, so changing the probed host changes the
    // expected text with it. The 30 seconds is a literal and has to be edited by hand.
    EXPECT_EQ(DockWidget(DockWidget::latency).description(),
        QStringLiteral("Connection time to %1, checked every 30 seconds")
            .arg(QLatin1String(pellandrine::LatencyProbe::address)));
    EXPECT_EQ(DockWidget(DockWidget::clipboard).description(), QStringLiteral("Clipboard history (Alt+Super+V)"));
}

} // namespace
