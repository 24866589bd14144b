/*
 * Describes the kinds of widget the bar can show and converts them to and from text. One constant
 * table holds a row per kind, in the order of the enumerators, so the accessors reach their row by
 * using the kind as an index, while lookups by name search the rows in turn. A second table groups
 * the kinds into gallery categories and is searched in the same way. A new kind needs a row at its
 * place in the first table and an entry in one category; the compiler checks the first, but not
 * the second.
 */
#include "DockWidget.h"

#include <PellandrineCore/system/LatencyProbe.h>

#include <QtCore/QHashFunctions>

#include <algorithm>
#include <vector>
#include <iterator>

namespace pellandrine {

namespace {

// One row of the widget table. The texts are pointers to string literals, which live as long as
// the program, so the whole table can be a compile-time constant and be checked by static_assert.
// The fields are filled by position through the KIND macro; changing their order here means
// changing the macro in the same step, as several neighbours share a type and a mix-up would still
// compile.
struct Entry {
    DockWidget::Kind kind;
    // The enumerator's own spelling, such as "clock". It is also the text inside a drag payload
    // and the input of the hash, so renaming an enumerator changes all of these, and a text that
    // holds the old name no longer finds its widget.
    const char16_t* rawValue;
    const char16_t* title;
    const char16_t* symbol;
    bool opensSettingsOnTap;
    const char16_t* viewName;
    const char16_t* description;
};

// clang-format off
// The raw value is spelled by the preprocessor from the enumerator, so the two cannot drift apart.
#define KIND(name, title, symbol, opensSettingsOnTap, viewName, description) \
    Entry { DockWidget::name, u"" #name, title, symbol, opensSettingsOnTap, viewName, description }

// Texts name the Linux counterparts of the keys and applications they mention.
constexpr Entry kEntries[] = {
    KIND(buddy, u"Buddy", u"face.smiling", false, u"BuddyWidget",
        u"A little character that watches your work and tells you what matters. Click for its notes and Ask Buddy"),
    KIND(agents, u"AI Agents", u"sparkles", false, u"AgentsWidget",
        u"Live Claude Code, Codex, Cursor and Antigravity sessions"),
    KIND(claudeUsage, u"Claude Usage", u"sparkle", false, u"ClaudeUsageWidget",
        u"Claude session and weekly limits, and when they reset"),
    KIND(codexLimits, u"Codex Limits", u"chevron.left.forwardslash.chevron.right", false, u"CodexLimitsWidget",
        u"Codex 5-hour and weekly limits, as OpenAI reports them"),
    KIND(clipboard, u"Clipboard", u"doc.on.clipboard", false, u"ClipboardWidget",
        u"Clipboard history (Alt+Super+V)"),
    KIND(downloads, u"Downloads", u"arrow.down.circle", false, u"DownloadsWidget",
        u"Your newest downloads"),
    KIND(screenshot, u"Screenshot", u"camera.viewfinder", false, u"ActionWidget",
        u"Opens the Screenshot tool"),
    KIND(screenNotes, u"Screen Notes", u"mappin.and.ellipse", false, u"ScreenNotesWidget",
        u"Capture the screen and pin numbered notes on it, to send as a review (Ctrl+Alt+Super+N)"),
    KIND(translate, u"Quick Translate", u"translate", false, u"TranslateWidget",
        u"Translates the text on the clipboard, on this computer"),
    KIND(keepAwake, u"Keep Awake", u"cup.and.heat.waves", false, u"KeepAwakeWidget",
        u"Keeps the computer awake. Click to switch"),
    KIND(colorPicker, u"Color Picker", u"eyedropper.halffull", false, u"ColorPickerWidget",
        u"Pick a colour on screen and copy its hex value"),
    KIND(emoji, u"Emoji", u"face.smiling", false, u"EmojiWidget",
        u"Click an emoji to copy it"),
    KIND(clock, u"Clock", u"clock", false, u"ClockWidget",
        u"Time and date"),
    KIND(analogClock, u"Analog Clock", u"clock.circle", false, u"AnalogClockWidget",
        u"A classic clock face"),
    KIND(date, u"Date", u"calendar", false, u"DateWidget",
        u"Today, calendar style"),
    KIND(week, u"Week", u"calendar.day.timeline.left", false, u"WeekWidget",
        u"This week, today highlighted"),
    KIND(worldClock, u"World Clock", u"globe", true, u"WorldClockWidget",
        u"Two cities. Click to choose them"),
    KIND(monthProgress, u"Month Progress", u"circle.grid.3x3.fill", false, u"MonthProgressWidget",
        u"Days of the month as dots"),
    KIND(dayProgress, u"Day Progress", u"sun.max", false, u"PeriodProgressWidget",
        u"How much of today has passed"),
    KIND(yearProgress, u"Year Progress", u"chart.bar.fill", false, u"PeriodProgressWidget",
        u"How much of the year has passed"),
    KIND(nextEvent, u"Next Event", u"calendar.badge.clock", false, u"NextEventWidget",
        u"Your next calendar event"),
    KIND(agenda, u"Today's Events", u"list.bullet.rectangle", false, u"AgendaWidget",
        u"Today's next events from Calendar"),
    KIND(weather, u"Weather", u"cloud.sun", true, u"WeatherWidget",
        u"Current weather. Click to choose a city"),
    KIND(hourly, u"Hourly Forecast", u"clock.badge", false, u"HourlyWidget",
        u"Temperature and sky for the next six hours"),
    KIND(sun, u"Sunrise & Sunset", u"sunrise", false, u"SunWidget",
        u"Sunrise, sunset and where the sun is now"),
    KIND(wind, u"Wind", u"wind", false, u"WindWidget",
        u"Wind speed and direction"),
    KIND(pomodoro, u"Focus Timer", u"timer", true, u"PomodoroWidget",
        u"Focus sessions with breaks. Click for settings"),
    KIND(stopwatch, u"Stopwatch", u"stopwatch", false, u"StopwatchWidget",
        u"Click to start and stop"),
    KIND(water, u"Drink Water", u"drop.fill", true, u"WaterWidget",
        u"A reminder to drink. Click for settings"),
    KIND(cpu, u"CPU", u"cpu", false, u"GaugeWidget",
        u"Processor load"),
    KIND(cpuChart, u"CPU Chart", u"waveform.path.ecg", false, u"ChartWidget",
        u"Processor load over the last minute"),
    KIND(memory, u"Memory", u"memorychip", false, u"GaugeWidget",
        u"Memory in use"),
    KIND(disk, u"Disk", u"internaldrive", true, u"DiskWidget",
        u"Free space. Click for Disk Doctor: Buddy finds what you can clean"),
    KIND(network, u"Network", u"arrow.up.arrow.down", false, u"NetworkWidget",
        u"Download and upload speed"),
    KIND(networkChart, u"Network Chart", u"chart.xyaxis.line", false, u"ChartWidget",
        u"Network speed over the last minute"),
    KIND(battery, u"Battery", u"battery.75percent", false, u"BatteryWidget",
        u"Charge level"),
    KIND(uptime, u"Uptime", u"power", false, u"UptimeWidget",
        u"How long the computer has run"),
    KIND(ipAddress, u"IP Address", u"network", false, u"IPAddressWidget",
        u"Your local IP address. Click to copy"),
    KIND(volume, u"Volume", u"speaker.wave.2", false, u"VolumeWidget",
        u"Output device and volume. Click to set it"),
    KIND(gitStatus, u"Git Status", u"arrow.triangle.branch", true, u"ToolWidgetView",
        u"Branch, changes and sync state of one repository. Click to choose it"),
    KIND(ports, u"Localhost Ports", u"server.rack", false, u"ToolWidgetView",
        u"Servers listening on this computer. Click a port to open it"),
    KIND(docker, u"Docker", u"shippingbox", false, u"ToolWidgetView",
        u"Running Docker containers"),
    KIND(homebrew, u"Homebrew", u"mug", false, u"ToolWidgetView",
        u"Outdated Homebrew packages, checked every 6 hours"),
    KIND(simulators, u"Simulators", u"iphone", false, u"ToolWidgetView",
        u"Running Android emulators"),
    KIND(unixTime, u"Unix Time", u"clock.arrow.circlepath", false, u"ToolWidgetView",
        u"Epoch seconds now. Click to copy. Shows the date of an epoch you copied"),
    KIND(uuid, u"UUID", u"number", false, u"ToolWidgetView",
        u"Click to copy a new UUID"),
    KIND(password, u"Password", u"key", true, u"ToolWidgetView",
        u"Copies a strong password, kept out of the clipboard history. Click for the length"),
    KIND(jsonFormatter, u"JSON Formatter", u"curlybraces", false, u"ToolWidgetView",
        u"Pretty-prints or minifies the JSON on the clipboard"),
    KIND(base64, u"Base64", u"lock.doc", false, u"ToolWidgetView",
        u"Encodes or decodes the clipboard text as Base64"),
    KIND(hash, u"Hash", u"number.square", false, u"ToolWidgetView",
        u"SHA-256 or MD5 of the clipboard text"),
    KIND(textCounter, u"Counter", u"textformat.123", false, u"ToolWidgetView",
        u"Characters, words and lines on the clipboard"),
    KIND(caseConverter, u"Case Converter", u"textformat", false, u"ToolWidgetView",
        u"UPPER, lower, Title, camelCase or snake_case of the clipboard text"),
    KIND(qrCode, u"QR Code", u"qrcode", true, u"ToolWidgetView",
        u"A QR code of the clipboard text. Click to show it large"),
    KIND(urlTools, u"URL Tools", u"link", false, u"ToolWidgetView",
        u"Removes tracking from links, or encodes and decodes them"),
    KIND(loremIpsum, u"Lorem Ipsum", u"text.alignleft", false, u"ToolWidgetView",
        u"Click to copy a paragraph of placeholder text"),
    KIND(colorConverter, u"Color Converter", u"paintpalette", false, u"ToolWidgetView",
        u"Hex, RGB and HSL of the colour on the clipboard"),
    KIND(calculator, u"Calculator", u"plus.forwardslash.minus", true, u"ToolWidgetView",
        u"A small calculator. Type or click"),
    KIND(unitConverter, u"Unit Converter", u"ruler", true, u"ToolWidgetView",
        u"Length, weight, temperature and data size"),
    KIND(currency, u"Currency", u"dollarsign.arrow.circlepath", true, u"ToolWidgetView",
        u"Exchange rates from the European Central Bank"),
    KIND(quickNote, u"Quick Note", u"note.text", true, u"ToolWidgetView",
        u"A sticky note. Click to write"),
    KIND(snippets, u"Snippets", u"text.badge.plus", true, u"ToolWidgetView",
        u"Text you paste often. Click to copy one"),
    KIND(weekNumber, u"Week Number", u"number.circle", false, u"ExtraWidgetView",
        u"The ISO week number"),
    KIND(countdown, u"Countdown", u"hourglass", true, u"ExtraWidgetView",
        u"Days until a date you choose. Click to set it"),
    KIND(weekend, u"Weekend", u"beach.umbrella", false, u"ExtraWidgetView",
        u"Time left until Friday 17:00"),
    KIND(moonPhase, u"Moon Phase", u"moon.stars", false, u"ExtraWidgetView",
        u"Tonight's moon, how much is lit, and the next full moon"),
    KIND(flipClock, u"Flip Clock", u"clock.fill", false, u"ExtraWidgetView",
        u"Hours and minutes on flip cards"),
    KIND(binaryClock, u"Binary Clock", u"circle.grid.2x2", false, u"ExtraWidgetView",
        u"The time in binary dots"),
    KIND(meetingPlanner, u"Meeting Planner", u"person.2.wave.2", true, u"ExtraWidgetView",
        u"Working hours that two or three cities share. Click to choose them"),
    KIND(focusStats, u"Focus Stats", u"chart.bar.xaxis", false, u"ExtraWidgetView",
        u"Focus Timer sessions each day this week"),
    KIND(monthCalendar, u"Month Calendar", u"calendar.circle", false, u"ExtraWidgetView",
        u"This month, with dots on days that have events"),
    KIND(alarm, u"Alarm", u"alarm", true, u"ExtraWidgetView",
        u"A daily alarm with snooze. Click to set the time"),
    KIND(breathing, u"Breathing", u"lungs", false, u"ExtraWidgetView",
        u"Click for one minute of box breathing"),
    KIND(eyeBreak, u"Eye Break", u"eye", false, u"ExtraWidgetView",
        u"Every 20 minutes, look 20 feet away for 20 seconds"),
    KIND(standUp, u"Stand Up", u"figure.stand", true, u"ExtraWidgetView",
        u"A reminder to stand up, and a count for today. Click for the interval"),
    KIND(habits, u"Habits", u"checklist", true, u"ExtraWidgetView",
        u"Up to five daily habits with streaks. Click to edit them"),
    KIND(mood, u"Mood", u"face.smiling.inverse", false, u"ExtraWidgetView",
        u"One mood check-in a day, and the last seven days"),
    KIND(timer, u"Timer", u"deskclock", false, u"ExtraWidgetView",
        u"A 1, 5, 10 or 15 minute timer with a chime"),
    KIND(airQuality, u"Air Quality", u"aqi.medium", false, u"ExtraWidgetView",
        u"US or European air quality index and PM2.5"),
    KIND(uvIndex, u"UV Index", u"sun.max.trianglebadge.exclamationmark", false, u"ExtraWidgetView",
        u"The UV index now and today's high"),
    KIND(rainSoon, u"Rain Soon", u"cloud.rain", false, u"ExtraWidgetView",
        u"Rain in the next two hours, such as “Rain in 25 min”"),
    KIND(dailyForecast, u"7-Day Forecast", u"cloud.sun.rain", false, u"ExtraWidgetView",
        u"High, low and sky for the next seven days"),
    KIND(feelsLike, u"Feels Like", u"thermometer.medium", false, u"ExtraWidgetView",
        u"Feels-like temperature, humidity and dew point"),
    KIND(secondCity, u"Second City", u"building.2", true, u"ExtraWidgetView",
        u"Weather in another city. Click to choose it"),
    KIND(todo, u"To-Do", u"checkmark.circle", true, u"ExtraWidgetView",
        u"A to-do list on this computer. Click to add and check off tasks"),
    KIND(reminders, u"Reminders", u"list.bullet.circle", false, u"ExtraWidgetView",
        u"Reminders due today, from the tasks of your calendars (Evolution, vdir or .ics files)"),
    KIND(tally, u"Tally Counter", u"plusminus.circle", false, u"ExtraWidgetView",
        u"Count anything with plus and minus"),
    KIND(shortcuts, u"Shortcuts", u"square.stack.3d.up", true, u"ExtraWidgetView",
        u"Runs a program from your Shortcuts folder. Click to choose it"),
    KIND(folder, u"Folder", u"folder", true, u"ExtraWidgetView",
        u"Opens a folder you choose and shows how many items it has"),
    KIND(bookmarks, u"Bookmarks", u"bookmark", true, u"ExtraWidgetView",
        u"Up to six sites, one click away. Click to edit them"),
    KIND(thermal, u"Thermal", u"thermometer.medium", false, u"LiveWidgetView",
        u"How warm the computer runs, and whether Linux slows it down to cool"),
    KIND(gpu, u"GPU", u"cube", false, u"LiveWidgetView",
        u"Graphics processor load over the last minute"),
    KIND(memoryPressure, u"Memory Pressure", u"gauge.with.dots.needle.50percent", false, u"LiveWidgetView",
        u"Memory pressure as System Monitor shows it, and the swap in use"),
    KIND(diskActivity, u"Disk Activity", u"cylinder.split.1x2", false, u"LiveWidgetView",
        u"Read and write speed of the disks"),
    KIND(topApps, u"Top Apps", u"list.number", false, u"LiveWidgetView",
        u"The three processes that use the most CPU. Click for System Monitor"),
    KIND(batteryHealth, u"Battery Health", u"bolt.heart", false, u"LiveWidgetView",
        u"Maximum capacity, cycle count and condition of the battery"),
    KIND(power, u"Power", u"powerplug", false, u"LiveWidgetView",
        u"Adapter watts, charging state and time left"),
    KIND(bluetooth, u"Bluetooth", u"dot.radiowaves.left.and.right", false, u"LiveWidgetView",
        u"Connected Bluetooth devices. Click for the Bluetooth settings"),
    KIND(wifi, u"Wi-Fi", u"wifi", false, u"LiveWidgetView",
        u"Wi-Fi signal strength and noise"),
    KIND(latency, u"Latency", u"bolt.horizontal", false, u"LiveWidgetView",
        u"Connection time to %1, checked every 30 seconds"),
    KIND(volumes, u"Volumes", u"externaldrive", false, u"LiveWidgetView",
        u"External drives and their free space, with an Eject button"),
    KIND(display, u"Display", u"display", false, u"LiveWidgetView",
        u"Resolution, refresh rate and scale of the main display"),
    KIND(nowPlaying, u"Now Playing", u"music.note", false, u"LiveWidgetView",
        u"The song in any MPRIS media player, with play, pause and next. Connect lets it read and control your players"),
    KIND(micMute, u"Mic Mute", u"mic", false, u"LiveWidgetView",
        u"Mutes and unmutes the microphone. Click to switch"),
    KIND(hackerNews, u"Hacker News", u"newspaper", false, u"LiveWidgetView",
        u"The top story on Hacker News, every 15 minutes. Click to open it"),
    KIND(quote, u"Quote", u"quote.opening", false, u"LiveWidgetView",
        u"A short quote that changes every day. Click to copy it"),
};

#undef KIND
// clang-format on

constexpr bool inKindOrder()
{
    // Compares each row's kind with its index. If the rows of clock and date were swapped, the
    // accessors of a clock would return the title, symbol and view of a date, because they go by
    // index and never look at the kind stored in the row. Running this at compile time turns such
    // a slip into a build error.
    for (int i = 0; i < int(std::size(kEntries)); ++i) {
        if (kEntries[i].kind != i)
            return false;
    }
    return true;
}
// The order check looks only at rows that are there, so it would pass with the last rows left out.
// Comparing the number of rows with the count closes that gap: a count higher than the table stops
// the build, instead of letting the last kinds index past the end of the array.
static_assert(std::size(kEntries) == DockWidget::count);
static_assert(inKindOrder(), "the table rows must follow the order of DockWidget::Kind");

// Finds the row directly, without a search, which works only because of the two assertions above.
// The index is not checked at run time, so the widget must hold one of the declared kinds; a
// number cast to a kind from outside that range would read beyond the table.
const Entry& entry(DockWidget widget)
{
    return kEntries[widget.kind()];
}

// Copies the literal into a string of its own, up to the terminating zero. Callers may therefore
// keep or change the result freely, but each call makes a new string, which is worth knowing
// before calling an accessor in a tight loop.
QString text(const char16_t* value)
{
    return QStringView(value).toString();
}

} // namespace

// Searches the rows for an exact, case-sensitive match: "clock" gives the clock, while its title
// "Clock" gives nothing. An unknown or empty text also gives nothing, so the caller has to handle
// a name that this table does not have. The matching row's kind converts to a widget on return.
std::optional<DockWidget> DockWidget::fromRawValue(QStringView rawValue)
{
    for (const Entry& candidate : kEntries) {
        if (QStringView(candidate.rawValue) == rawValue)
            return candidate.kind;
    }
    return std::nullopt;
}

// Lists the widgets in table order, which the assertions tie to the order of the enumerators. The
// list is built on the first call and kept, and C++ guarantees that this happens once even when
// threads call it together. Callers share that one list by reference, so they should copy it
// before they sort or filter it.
const QList<DockWidget>& DockWidget::allCases()
{
    static const QList<DockWidget> all = [] {
        QList<DockWidget> kinds;
        kinds.reserve(count);
        for (const Entry& row : kEntries)
            kinds.append(row.kind);
        return kinds;
    }();
    return all;
}

// The inverse of fromRawValue: passing the result back gives the same widget, since both read the
// same column of the table.
QString DockWidget::rawValue() const
{
    return text(entry(*this).rawValue);
}

QString DockWidget::title() const
{
    return text(entry(*this).title);
}

// Returns the sentence from the table, with one exception that needs a value filled in. The
// latency row contains the place marker %1, which is replaced here, so that sentence must keep its
// marker when it is reworded. The other rows go out untouched; calling arg on a text without a
// marker would only make Qt print a warning.
QString DockWidget::description() const
{
    const QString sentence = text(entry(*this).description);
    // The latency tile names the address it measures, which lives with the probe.
    if (m_kind == latency)
        return sentence.arg(QLatin1String(LatencyProbe::address));
    return sentence;
}

// Symbols are not unique, so they cannot serve to identify a widget: buddy and emoji share
// "face.smiling", and feelsLike and thermal share "thermometer.medium".
QString DockWidget::symbol() const
{
    return text(entry(*this).symbol);
}

// Reads a flag that is kept apart from the description. A row whose sentence says what a click
// does, such as "Click for settings", needs the flag set by hand as well; nothing derives one from
// the other.
bool DockWidget::opensSettingsOnTap() const
{
    return entry(*this).opensSettingsOnTap;
}

// Several kinds can share one view: cpu and memory both name "GaugeWidget", and dayProgress and
// yearProgress both name "PeriodProgressWidget". The name alone therefore does not say which
// widget to show, and whoever creates the view needs the kind along with it.
QString DockWidget::viewName() const
{
    return text(entry(*this).viewName);
}

namespace {

// One heading of the gallery with the kinds listed under it. Unlike the widget table, this one
// holds vectors and is filled when the program starts, not at compile time. Code that runs during
// the start-up of another source file must therefore not ask for categories, as the table may not
// be filled yet.
struct GalleryCategory {
    const char16_t* name;
    const char16_t* symbol;
    // Only searched for a kind, never listed from here, so the order within a category has no
    // effect on the functions below. The order of the categories themselves does matter, because
    // galleryCategories returns it.
    std::vector<DockWidget::Kind> members;
};

// clang-format off
const GalleryCategory kCategories[] = {
    { u"AI", u"sparkles", { DockWidget::buddy, DockWidget::agents, DockWidget::claudeUsage, DockWidget::codexLimits } },
    { u"Productivity", u"square.grid.2x2", { DockWidget::clipboard, DockWidget::downloads, DockWidget::screenshot,
        DockWidget::screenNotes, DockWidget::translate, DockWidget::keepAwake, DockWidget::colorPicker,
        DockWidget::emoji, DockWidget::calculator, DockWidget::unitConverter, DockWidget::currency,
        DockWidget::quickNote, DockWidget::snippets, DockWidget::todo, DockWidget::reminders, DockWidget::tally,
        DockWidget::shortcuts, DockWidget::folder, DockWidget::bookmarks } },
    { u"Text Tools", u"textformat", { DockWidget::jsonFormatter, DockWidget::base64, DockWidget::hash,
        DockWidget::textCounter, DockWidget::caseConverter, DockWidget::qrCode, DockWidget::urlTools,
        DockWidget::loremIpsum, DockWidget::colorConverter } },
    { u"Developer", u"hammer", { DockWidget::gitStatus, DockWidget::ports, DockWidget::docker, DockWidget::homebrew,
        DockWidget::simulators, DockWidget::unixTime, DockWidget::uuid, DockWidget::password } },
    { u"Time", u"clock", { DockWidget::clock, DockWidget::analogClock, DockWidget::date, DockWidget::week,
        DockWidget::worldClock, DockWidget::monthProgress, DockWidget::dayProgress, DockWidget::yearProgress,
        DockWidget::nextEvent, DockWidget::agenda, DockWidget::weekNumber, DockWidget::countdown,
        DockWidget::weekend, DockWidget::moonPhase, DockWidget::flipClock, DockWidget::binaryClock,
        DockWidget::meetingPlanner, DockWidget::focusStats, DockWidget::monthCalendar, DockWidget::alarm } },
    { u"Weather", u"cloud.sun", { DockWidget::weather, DockWidget::hourly, DockWidget::sun, DockWidget::wind,
        DockWidget::airQuality, DockWidget::uvIndex, DockWidget::rainSoon, DockWidget::dailyForecast,
        DockWidget::feelsLike, DockWidget::secondCity } },
    { u"Focus", u"timer", { DockWidget::pomodoro, DockWidget::stopwatch, DockWidget::water, DockWidget::breathing,
        DockWidget::eyeBreak, DockWidget::standUp, DockWidget::habits, DockWidget::mood, DockWidget::timer } },
    { u"System", u"cpu", { DockWidget::cpu, DockWidget::cpuChart, DockWidget::memory, DockWidget::disk,
        DockWidget::network, DockWidget::networkChart, DockWidget::battery, DockWidget::uptime, DockWidget::ipAddress,
        DockWidget::volume, DockWidget::thermal, DockWidget::gpu, DockWidget::memoryPressure,
        DockWidget::diskActivity, DockWidget::topApps, DockWidget::batteryHealth, DockWidget::power,
        DockWidget::bluetooth, DockWidget::wifi, DockWidget::latency, DockWidget::volumes, DockWidget::display } },
    { u"Media", u"play.circle", { DockWidget::nowPlaying, DockWidget::micMute } },
    { u"Info & Fun", u"newspaper", { DockWidget::hackerNews, DockWidget::quote } },
};
// clang-format on

constexpr QStringView kPayloadPrefix = u"widget:";
// Longer than any raw value, so a longer text is refused before it is compared with anything.
constexpr qsizetype kMaxRawValueLength = 40;

} // namespace

// Goes through the categories in order and returns the name of the first that lists this kind. A
// kind placed in two categories would thus appear only under the earlier one. The name is also the
// key that categorySymbol understands, so the two calls can be chained to get from a widget to its
// heading's symbol.
QString DockWidget::galleryCategory() const
{
    for (const GalleryCategory& category : kCategories) {
        if (std::find(category.members.begin(), category.members.end(), m_kind) != category.members.end())
            return text(category.name);
    }
    // Tells the compiler that the loop always returns, which holds as long as every kind stands in
    // some category. Reaching this point is undefined behaviour in a release build, not an empty
    // name, so a new kind must be added to a category together with its table row.
    Q_UNREACHABLE();
    return {};
}

// The headings in the order of the category table, built on the first call and shared afterwards,
// as in allCases. The names come from the same field that galleryCategory reads, so comparing the
// two results groups the widgets without a separate mapping.
const QStringList& DockWidget::galleryCategories()
{
    static const QStringList names = [] {
        QStringList list;
        for (const GalleryCategory& category : kCategories)
            list.append(text(category.name));
        return list;
    }();
    return names;
}

// Takes a category by its name, compared exactly and with case, so "Weather" gives "cloud.sun"
// while "weather" does not match. Renaming a heading in the table changes this key too, and any
// caller that spells the name out itself has to follow.
QString DockWidget::categorySymbol(QStringView category)
{
    for (const GalleryCategory& known : kCategories) {
        if (QStringView(known.name) == category)
            return text(known.symbol);
    }
    // An unknown name still gets a symbol that can be drawn, the same one the System category
    // uses, so this result does not show that the lookup failed.
    return QStringLiteral("cpu");
}

// Puts the prefix before the raw value, for example "widget:clock". The prefix lets the receiving
// side tell a dragged widget from other dragged text, and fromDragPayload expects exactly this
// form, so the two must change together.
QString DockWidget::dragPayload() const
{
    return kPayloadPrefix.toString() + rawValue();
}

// Reads back what dragPayload wrote. For "widget:clock" the prefix matches, the remaining "clock"
// goes to fromRawValue, and the clock widget comes back. Ordinary text without the prefix, the
// prefix with nothing after it and a name that is not in the table all give nothing, so a drop
// target can pass in whatever text it receives and act only on a result.
std::optional<DockWidget> DockWidget::fromDragPayload(QStringView text)
{
    // The limit covers the whole text: 7 characters of prefix plus 40 make 47, and a text of
    // exactly that length still goes on to the lookup. An enumerator with a name longer than 40
    // characters could be dragged but would never be accepted here.
    if (!text.startsWith(kPayloadPrefix) || text.size() > kPayloadPrefix.size() + kMaxRawValueLength)
        return std::nullopt;
    return fromRawValue(text.mid(kPayloadPrefix.size()));
}

// Lets widgets be stored in QSet or used as keys of QHash. It hashes the raw value and not the
// index, so with the same seed a widget keeps its hash when rows are added or moved. Two widgets
// of the same kind read the same row and so hash alike, as these containers require. The inner
// call takes a QStringView and so reaches Qt's own overload, not this function again.
size_t qHash(DockWidget widget, size_t seed)
{
    return qHash(QStringView(kEntries[widget.kind()].rawValue), seed);
}

} // namespace pellandrine
