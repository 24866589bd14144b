#include <PellandrineCore/dock/DockWidget.h>
#include <PellandrineCore/system/LatencyProbe.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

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

TEST(DockWidgetTest, ListsEveryKindInCatalogueOrder)
{
    const QList<DockWidget>& all = DockWidget::allCases();
    ASSERT_EQ(all.size(), 105);
    ASSERT_EQ(std::size(kRawValues), 105u);
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].rawValue(), QLatin1String(kRawValues[i])) << i;
        EXPECT_EQ(int(all[i].kind()), i);
    }
    EXPECT_EQ(all.first(), DockWidget::buddy);
    EXPECT_EQ(all.last(), DockWidget::quote);
}

TEST(DockWidgetTest, RawValuesRoundTripAndRawValuesAndTitlesAreUnique)
{
    QSet<QString> rawValues;
    QSet<QString> titles;
    QSet<DockWidget> kinds;
    for (const DockWidget widget : DockWidget::allCases()) {
        EXPECT_EQ(DockWidget::fromRawValue(widget.rawValue()), widget) << widget.rawValue().toStdString();
        EXPECT_EQ(qHash(widget, 7), qHash(widget.rawValue(), 7));
        rawValues << widget.rawValue();
        titles << widget.title();
        kinds << widget;
    }
    EXPECT_EQ(rawValues.size(), 105);
    EXPECT_EQ(titles.size(), 105);
    EXPECT_EQ(kinds.size(), 105);
}

TEST(DockWidgetTest, OnlyAnExactRawValueGivesAKind)
{
    EXPECT_EQ(DockWidget::fromRawValue(u"worldClock"), DockWidget::worldClock);
    for (const char* other : { "worldclock", " worldClock", "worldClock ", "WorldClock", "", "com.apple.Safari",
             "World Clock", "widget:worldClock" })
        EXPECT_EQ(DockWidget::fromRawValue(QString::fromUtf8(other)), std::nullopt) << other;
}

TEST(DockWidgetTest, ExactlyTheTwentyThreeSettingsKindsOpenSettingsOnTap)
{
    const QSet<QString> expected = { "worldClock", "weather", "pomodoro", "water", "disk", "gitStatus", "password",
        "qrCode", "calculator", "unitConverter", "currency", "quickNote", "snippets", "countdown", "meetingPlanner",
        "alarm", "standUp", "habits", "secondCity", "todo", "shortcuts", "folder", "bookmarks" };
    ASSERT_EQ(expected.size(), 23);
    QSet<QString> actual;
    for (const DockWidget widget : DockWidget::allCases()) {
        if (widget.opensSettingsOnTap())
            actual << widget.rawValue();
    }
    EXPECT_EQ(actual, expected);
}

struct Row {
    DockWidget widget;
    const char* title;
    const char* symbol;
    const char* viewName;
};

// The ends of the catalogue and of each family, titles that are not their raw value spelled out,
// titles that differ only slightly, and the symbols two kinds share.
const Row kRows[] = {
    { DockWidget::buddy, "Dock Buddy", "face.smiling", "BuddyWidget" },
    { DockWidget::emoji, "Emoji", "face.smiling", "EmojiWidget" },
    { DockWidget::agents, "AI Agents", "sparkles", "AgentsWidget" },
    { DockWidget::agenda, "Today's Events", "list.bullet.rectangle", "AgendaWidget" },
    { DockWidget::sun, "Sunrise & Sunset", "sunrise", "SunWidget" },
    { DockWidget::dayProgress, "Day Progress", "sun.max", "PeriodProgressWidget" },
    { DockWidget::yearProgress, "Year Progress", "chart.bar.fill", "PeriodProgressWidget" },
    { DockWidget::pomodoro, "Focus Timer", "timer", "PomodoroWidget" },
    { DockWidget::timer, "Timer", "deskclock", "ExtraWidgetView" },
    { DockWidget::memory, "Memory", "memorychip", "GaugeWidget" },
    { DockWidget::memoryPressure, "Memory Pressure", "gauge.with.dots.needle.50percent", "LiveWidgetView" },
    { DockWidget::volume, "Volume", "speaker.wave.2", "VolumeWidget" },
    { DockWidget::volumes, "Volumes", "externaldrive", "LiveWidgetView" },
    { DockWidget::textCounter, "Counter", "textformat.123", "ToolWidgetView" },
    { DockWidget::tally, "Tally Counter", "plusminus.circle", "ExtraWidgetView" },
    { DockWidget::gitStatus, "Git Status", "arrow.triangle.branch", "ToolWidgetView" },
    { DockWidget::snippets, "Snippets", "text.badge.plus", "ToolWidgetView" },
    { DockWidget::weekNumber, "Week Number", "number.circle", "ExtraWidgetView" },
    { DockWidget::dailyForecast, "7-Day Forecast", "cloud.sun.rain", "ExtraWidgetView" },
    { DockWidget::feelsLike, "Feels Like", "thermometer.medium", "ExtraWidgetView" },
    { DockWidget::todo, "To-Do", "checkmark.circle", "ExtraWidgetView" },
    { DockWidget::bookmarks, "Bookmarks", "bookmark", "ExtraWidgetView" },
    { DockWidget::thermal, "Thermal", "thermometer.medium", "LiveWidgetView" },
    { DockWidget::wifi, "Wi-Fi", "wifi", "LiveWidgetView" },
    { DockWidget::quote, "Quote", "quote.opening", "LiveWidgetView" },
};

TEST(DockWidgetTest, TitlesSymbolsAndViews)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.widget.rawValue().toStdString());
        EXPECT_EQ(row.widget.title(), QString::fromUtf8(row.title));
        EXPECT_EQ(row.widget.symbol(), QString::fromUtf8(row.symbol));
        EXPECT_EQ(row.widget.viewName(), QString::fromUtf8(row.viewName));
    }
}

TEST(DockWidgetTest, EachFamilyGoesToItsSharedViewAndNoOtherKindDoes)
{
    for (const DockWidget widget : DockWidget::allCases()) {
        const int index = widget.kind();
        const QString expected = index >= DockWidget::gitStatus && index <= DockWidget::snippets ? "ToolWidgetView"
            : index >= DockWidget::weekNumber && index <= DockWidget::bookmarks                  ? "ExtraWidgetView"
            : index >= DockWidget::thermal                                                       ? "LiveWidgetView"
                                                                                                 : QString();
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
        ASSERT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.endsWith('.'));
        EXPECT_EQ(text, text.trimmed());
        EXPECT_FALSE(text.contains('\n'));
        EXPECT_FALSE(text.contains('%'));
        // Keys and places are named as this desktop names them.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\bMac\\b|macOS|[\u2318\u2325\u2303]"))));
    }
    EXPECT_EQ(DockWidget(DockWidget::latency).description(),
        QStringLiteral("Connection time to %1, checked every 30 seconds")
            .arg(QLatin1String(pellandrine::LatencyProbe::address)));
    EXPECT_EQ(DockWidget(DockWidget::clipboard).description(), QStringLiteral("Clipboard history (Alt+Super+V)"));
}

} // namespace
