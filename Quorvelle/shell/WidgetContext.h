#pragma once

#include "dock/BarLimits.h"
#include "clipboard/ClipboardModel.h"
#include "agents/AIUsageModel.h"
#include "agents/AgentsModel.h"
#include "buddy/Buddy.h"
#include "calendar/CalendarModel.h"
#include "diskdoctor/DiskCleaner.h"
#include "extras/ExtraModels.h"
#include "focus/PomodoroTimer.h"
#include "focus/Stopwatch.h"
#include "focus/WaterTracker.h"
#include "weather/WeatherModel.h"
#include "weather/WorldClockZones.h"
#include "system/BatteryReader.h"
#include "system/LiveModels.h"
#include "system/SystemMonitor.h"
#include "system/RecentDownloads.h"
#include "tools/ToolModels.h"
#include "utilities/UtilityModels.h"
#include "notices/BuddyNoticeSources.h"

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QUuid>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvelle {

class AppModel;

// What every widget tile reaches its data through: the application model and the widget models,
// the actions by which a tile asks for something outside the widget framework (a toast, a panel,
// a capture, a widget's settings), the frames of the bar's tiles and the bar's length limit. Made
// once at launch; each feature that builds a widget model adds it here. Every action does nothing
// until the application installs the real one at start-up.
class WidgetContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    Q_PROPERTY(quorvelle::BarLimits* barLimits READ barLimitsObject CONSTANT)
    Q_PROPERTY(quorvelle::CalendarModel* calendar READ calendar CONSTANT)
    Q_PROPERTY(quorvelle::ClipboardModel* clipboard READ clipboard CONSTANT)
    Q_PROPERTY(quorvelle::WeatherModel* weather READ weather CONSTANT)
    Q_PROPERTY(quorvelle::WorldClockZones* worldClock READ worldClock CONSTANT)
    Q_PROPERTY(quorvelle::AgentsModel* agents READ agents CONSTANT)
    Q_PROPERTY(quorvelle::AIUsageModel* aiUsage READ aiUsage CONSTANT)
    Q_PROPERTY(quorvelle::SystemMonitor* system READ system CONSTANT)
    Q_PROPERTY(quorvelle::BatteryReader* battery READ battery CONSTANT)
    Q_PROPERTY(quorvelle::RecentDownloads* downloads READ downloads CONSTANT)
    Q_PROPERTY(quorvelle::PomodoroTimer* pomodoro READ pomodoro CONSTANT)
    Q_PROPERTY(quorvelle::WaterTracker* water READ water CONSTANT)
    Q_PROPERTY(quorvelle::Stopwatch* stopwatch READ stopwatch CONSTANT)
    Q_PROPERTY(quorvelle::LiveModels* live READ live CONSTANT)
    Q_PROPERTY(quorvelle::ToolModels* tools READ tools CONSTANT)
    Q_PROPERTY(quorvelle::UtilityModels* utilities READ utilities CONSTANT)
    // The text of the clip on the clipboard when it is a text, link or colour clip; else undefined.
    Q_PROPERTY(QVariant clipboardText READ clipboardTextValue NOTIFY clipboardTextChanged)
    Q_PROPERTY(quorvelle::Buddy* buddy READ buddy CONSTANT)
    Q_PROPERTY(quorvelle::ExtraModels* extras READ extras CONSTANT)
    // Null only before the start-up has made it.
    Q_PROPERTY(quorvelle::DiskCleaner* disk READ disk CONSTANT)
public:
    using ShowToast = std::function<void(const QString& title, const QString& detail, const QString& symbol)>;
    using Action = std::function<void()>;
    using AskBuddy = std::function<void(const QString& question)>;
    using OpenTranslate = std::function<void(const QUuid& itemID)>;
    using OpenSettings = std::function<void(pellandrine::DockWidget widget, const QUuid& itemID)>;
    // Shows the application's menu at the pointer for the bar (a null identifier) or one of its
    // entries, and answers true; false leaves the bar's own menu to show.
    using ShowBarMenu = std::function<bool(const QUuid& itemID)>;

    explicit WidgetContext(AppModel& model, QObject* parent = nullptr);

    [[nodiscard]] AppModel& model() { return m_model; }
    [[nodiscard]] BarLimits& barLimits() { return m_barLimits; }

    // The widget models, each made once at launch before any view reads it, and owned here.
    void adoptCalendar(std::unique_ptr<CalendarModel> model);
    [[nodiscard]] CalendarModel* calendar() const { return m_calendar.get(); }
    // The application's clipboard history, owned by the application; given once at launch.
    void setClipboard(ClipboardModel& clipboard);
    [[nodiscard]] ClipboardModel* clipboard() const { return m_clipboard; }
    // The main weather model, whose place is kept under "weatherPlace".
    void adoptWeather(std::unique_ptr<WeatherModel> model);
    [[nodiscard]] WeatherModel* weather() const { return m_weather.get(); }
    void adoptWorldClock(std::unique_ptr<WorldClockZones> model);
    [[nodiscard]] WorldClockZones* worldClock() const { return m_worldClock.get(); }
    // The application's agents model, which the application owns; set once before any view reads it.
    void setAgents(AgentsModel* agents) { m_agents = agents; }
    [[nodiscard]] AgentsModel* agents() const { return m_agents; }
    // Claude Code and Codex usage and limits; started by the application after the agents refresh.
    void adoptAIUsage(std::unique_ptr<AIUsageModel> usage) { m_aiUsage = std::move(usage); }
    [[nodiscard]] AIUsageModel* aiUsage() const { return m_aiUsage.get(); }
    void adoptSystem(std::unique_ptr<SystemMonitor> monitor);
    [[nodiscard]] SystemMonitor* system() const { return m_system.get(); }
    void adoptBattery(std::unique_ptr<BatteryReader> reader);
    [[nodiscard]] BatteryReader* battery() const { return m_battery.get(); }
    void adoptDownloads(std::unique_ptr<RecentDownloads> downloads);
    [[nodiscard]] RecentDownloads* downloads() const { return m_downloads.get(); }
    void adoptPomodoro(std::unique_ptr<PomodoroTimer> timer) { m_pomodoro = std::move(timer); }
    [[nodiscard]] PomodoroTimer* pomodoro() const { return m_pomodoro.get(); }
    void adoptWater(std::unique_ptr<WaterTracker> tracker) { m_water = std::move(tracker); }
    [[nodiscard]] WaterTracker* water() const { return m_water.get(); }
    void adoptStopwatch(std::unique_ptr<Stopwatch> stopwatch) { m_stopwatch = std::move(stopwatch); }
    [[nodiscard]] Stopwatch* stopwatch() const { return m_stopwatch.get(); }
    // The live tiles' samplers.
    void adoptLive(std::unique_ptr<LiveModels> live);
    [[nodiscard]] LiveModels* live() const { return m_live.get(); }
    void adoptTools(std::unique_ptr<ToolModels> tools);
    [[nodiscard]] ToolModels* tools() const { return m_tools.get(); }
    // Keep-awake, the sound output, the colour picker and the emoji palette.
    void adoptUtilities(std::unique_ptr<UtilityModels> utilities) { m_utilities = std::move(utilities); }
    [[nodiscard]] UtilityModels* utilities() const { return m_utilities.get(); }

    // The text of the current clip, as the clipboard history knows it, when that clip is a text,
    // link or colour clip; nothing without a clipboard, a current clip, or for an image or file.
    [[nodiscard]] std::optional<QString> clipboardText() const;
    // The one Buddy, made with the agents model.
    void adoptBuddy(std::unique_ptr<Buddy> buddy) { m_buddy = std::move(buddy); }
    [[nodiscard]] Buddy* buddy() const { return m_buddy.get(); }
    // The one disk cleaner: Disk Doctor moves through it and the disk tile shows its figure.
    void adoptDisk(std::unique_ptr<DiskCleaner> disk) { m_disk = std::move(disk); }
    [[nodiscard]] DiskCleaner* disk() const { return m_disk.get(); }
    // The extras' hub; its `isInBar` asks the active profile from here on.
    void adoptExtras(std::unique_ptr<ExtraModels> extras);
    [[nodiscard]] ExtraModels* extras() const { return m_extras.get(); }

    // What Buddy's notices follow and act through: the models above, the tile frames and the
    // ask-Buddy action, all as they are when the notices ask.
    [[nodiscard]] BuddyNoticeSources noticeSources();

    // Installed once at start-up.
    void setShowToast(ShowToast action) { m_showToast = std::move(action); }
    void setOpenClipboard(Action action) { m_openClipboard = std::move(action); }
    void setToggleAgents(Action action) { m_toggleAgents = std::move(action); }
    void setOpenAssistant(Action action) { m_openAssistant = std::move(action); }
    void setAskBuddy(AskBuddy action) { m_askBuddy = std::move(action); }
    void setOpenBuddyInbox(Action action) { m_openBuddyInbox = std::move(action); }
    void setOpenTranslate(OpenTranslate action) { m_openTranslate = std::move(action); }
    void setCaptureScreenNotes(Action action) { m_captureScreenNotes = std::move(action); }
    void setTakeScreenshot(Action action) { m_takeScreenshot = std::move(action); }
    void setOpenSettings(OpenSettings action) { m_openSettings = std::move(action); }
    void setShowBarMenu(ShowBarMenu action) { m_showBarMenu = std::move(action); }

    // What tiles call. Item identifiers are those of the bar entry whose tile asks; the receiver
    // anchors its popover over that tile's frame.
    Q_INVOKABLE void showToast(const QString& title, const QString& detail, const QString& symbol) const;
    Q_INVOKABLE void openClipboard() const;
    // Puts the text on the clipboard through the history (trimmed; blank text records nothing),
    // then shows the "Copied" toast with the text as it was given and `symbol`.
    Q_INVOKABLE void copyWithToast(const QString& text, const QString& symbol) const;
    Q_INVOKABLE void toggleAgents() const;
    Q_INVOKABLE void openAssistant() const;
    Q_INVOKABLE void askBuddy(const QString& question) const;
    Q_INVOKABLE void openBuddyInbox() const;
    void openTranslate(const QUuid& itemID) const;
    // From a view: an identifier that does not parse asks for nothing.
    Q_INVOKABLE void openTranslate(const QString& itemID) const;
    Q_INVOKABLE void captureScreenNotes() const;
    // Brings up the desktop's screenshot tool; nothing where the desktop has none.
    Q_INVOKABLE void takeScreenshot() const;
    void openSettings(pellandrine::DockWidget widget, const QUuid& itemID) const;
    // From a view: a raw value that names no kind, or an identifier that does not parse, asks for
    // nothing.
    Q_INVOKABLE void openSettings(const QString& widget, const QString& itemID) const;
    // The bar's right-click, for the entry `itemID` or (empty) the bar itself: true when the
    // application showed its own menu there.
    Q_INVOKABLE bool showBarMenu(const QString& itemID) const;

    // Where each tile of the bar is drawn, by bar-entry identifier, in the coordinates of the bar's
    // row of entries as drawn (8 points inside the visible bar): a scaled bar's tiles are recorded
    // scaled, so popovers anchored to them sit over them.
    [[nodiscard]] const QHash<QUuid, QRectF>& tileFrames() const { return m_tileFrames; }
    void setTileFrames(const QHash<QUuid, QRectF>& frames) { m_tileFrames = frames; }
    // The bar view's report after each layout pass: the frames of its entries as laid out, by
    // identifier (in text), and the factor the bar is drawn at. Replaces every frame.
    Q_INVOKABLE void recordTileFrames(const QVariantMap& laidOut, double scale);

signals:
    void clipboardTextChanged();

private:
    [[nodiscard]] QVariant clipboardTextValue() const;
    [[nodiscard]] BarLimits* barLimitsObject() { return &m_barLimits; }

    AppModel& m_model;
    BarLimits m_barLimits;
    std::unique_ptr<CalendarModel> m_calendar;
    ClipboardModel* m_clipboard = nullptr;
    std::unique_ptr<WeatherModel> m_weather;
    std::unique_ptr<WorldClockZones> m_worldClock;
    AgentsModel* m_agents = nullptr;
    std::unique_ptr<AIUsageModel> m_aiUsage;
    std::unique_ptr<SystemMonitor> m_system;
    std::unique_ptr<BatteryReader> m_battery;
    std::unique_ptr<RecentDownloads> m_downloads;
    std::unique_ptr<PomodoroTimer> m_pomodoro;
    std::unique_ptr<WaterTracker> m_water;
    std::unique_ptr<Stopwatch> m_stopwatch;
    std::unique_ptr<LiveModels> m_live;
    std::unique_ptr<ToolModels> m_tools;
    std::unique_ptr<UtilityModels> m_utilities;
    std::unique_ptr<Buddy> m_buddy;
    std::unique_ptr<ExtraModels> m_extras;
    std::unique_ptr<DiskCleaner> m_disk;
    ShowToast m_showToast = [](const QString&, const QString&, const QString&) {};
    Action m_openClipboard = [] {};
    Action m_toggleAgents = [] {};
    Action m_openAssistant = [] {};
    AskBuddy m_askBuddy = [](const QString&) {};
    Action m_openBuddyInbox = [] {};
    OpenTranslate m_openTranslate = [](const QUuid&) {};
    Action m_captureScreenNotes = [] {};
    Action m_takeScreenshot = [] {};
    OpenSettings m_openSettings = [](pellandrine::DockWidget, const QUuid&) {};
    ShowBarMenu m_showBarMenu = [](const QUuid&) { return false; };
    QHash<QUuid, QRectF> m_tileFrames;
};

} // namespace quorvelle
