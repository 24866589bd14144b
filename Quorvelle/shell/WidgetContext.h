#pragma once

#include "dock/TileContext.h"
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

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorvelle {

// The bar's context with every feature's widget models: made once at launch; each feature that
// builds a widget model adds it here. The bar hands each tile the models its room declares, by the
// names of these properties.
class WidgetContext : public TileContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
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
    // The utilities' sound output, which the volume tile drives; null without the utilities.
    Q_PROPERTY(quorvelle::SoundOutput* sound READ sound CONSTANT)
    Q_PROPERTY(quorvelle::Buddy* buddy READ buddy CONSTANT)
    Q_PROPERTY(quorvelle::ExtraModels* extras READ extras CONSTANT)
    // Null only before the start-up has made it.
    Q_PROPERTY(quorvelle::DiskCleaner* disk READ disk CONSTANT)
public:
    explicit WidgetContext(AppModel& model, QObject* parent = nullptr);

    // The widget models, each made once at launch before any view reads it, and owned here.
    void adoptCalendar(std::unique_ptr<CalendarModel> model);
    [[nodiscard]] CalendarModel* calendar() const { return m_calendar.get(); }
    // The application's clipboard history, owned by the application; given once at launch. Its
    // text and preview setting reach the tool tiles through their models, and a tile copies
    // through it with the "clipboard.copy" action: the text (trimmed; blank records nothing),
    // then the "Copied" toast with the text as given and the symbol the tile names.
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
    [[nodiscard]] SoundOutput* sound() const { return m_utilities ? m_utilities->sound() : nullptr; }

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

private:
    // Hands the tool tiles the clipboard's text and preview setting, once both are there.
    void handClipboardToTools();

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
};

} // namespace quorvelle
