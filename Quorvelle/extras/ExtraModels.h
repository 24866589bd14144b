#pragma once

#include "AlarmClock.h"
#include "BookmarkStore.h"
#include "BreakReminder.h"
#include "HabitStore.h"
#include "MonthEvents.h"
#include "MoodLog.h"
#include "QuickTimer.h"
#include "ShortcutsFolder.h"
#include "RemindersModel.h"
#include "TallyCounter.h"
#include "TodoStore.h"
#include "dock/kit/CommandProbe.h"
#include "clock/TimeTileSettings.h"
#include "storage/StoredSetting.h"
#include "weather/WeatherModel.h"

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QObject>
#include <QtCore/QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QThreadPool;

namespace quorvelle {

class CalendarStore;
class Clock;
class Paths;
class Scheduler;
class SystemLog;
class SystemSound;
class UserDefaults;
class WakeTimers;

// The models behind the extra widgets, made once with the widget models and kept for the life of
// the process. The time-driven ones exist at once and sleep until start(); the ones that touch
// files, system stores or the network are made at their first read and kept. It has no timer of
// its own.
class ExtraModels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    Q_PROPERTY(quorvelle::AlarmClock* alarm READ alarm CONSTANT)
    Q_PROPERTY(quorvelle::QuickTimer* timer READ timer CONSTANT)
    Q_PROPERTY(quorvelle::BreakReminder* eyeBreak READ eyeBreak CONSTANT)
    Q_PROPERTY(quorvelle::BreakReminder* standUp READ standUp CONSTANT)
    // The keys the countdown and meeting-planner tiles read.
    Q_PROPERTY(quorvelle::TimeTileSettings* timeTiles READ timeTiles CONSTANT)
    // The count the tally tiles share ("tallyCount").
    Q_PROPERTY(quorvelle::TallyCounter* tally READ tally CONSTANT)
    // Made at the first read.
    Q_PROPERTY(quorvelle::WeatherModel* secondCity READ secondCity CONSTANT)
    Q_PROPERTY(quorvelle::HabitStore* habits READ habits CONSTANT)
    Q_PROPERTY(quorvelle::MoodLog* mood READ mood CONSTANT)
    Q_PROPERTY(quorvelle::TodoStore* todos READ todos CONSTANT)
    Q_PROPERTY(quorvelle::BookmarkStore* bookmarks READ bookmarks CONSTANT)
    // Null without a calendar store.
    Q_PROPERTY(quorvelle::RemindersModel* reminders READ reminders CONSTANT)
    // Whether there is a calendar store to make the reminders and the month's events from; asks
    // for neither, so a view can choose its tile without making the models.
    Q_PROPERTY(bool hasCalendars READ hasCalendars CONSTANT)
    Q_PROPERTY(quorvelle::MonthEvents* month READ month CONSTANT)
    // The user's shortcuts (a list of names) and the watched folder ("name" and "count").
    Q_PROPERTY(quorvelle::CommandProbe* shortcuts READ shortcuts CONSTANT)
    Q_PROPERTY(quorvelle::CommandProbe* folder READ folder CONSTANT)
    // The shortcut the shortcuts tile runs and the folder the folder tile watches, as stored under
    // "shortcutWidgetName" and "folderWidgetPath"; empty for none, which is no entry at all.
    Q_PROPERTY(QString shortcutWidgetName READ shortcutWidgetName WRITE setShortcutWidgetName NOTIFY shortcutWidgetNameChanged)
    Q_PROPERTY(QString folderWidgetPath READ folderWidgetPath WRITE setFolderWidgetPath NOTIFY folderWidgetPathChanged)
public:
    struct Services {
        UserDefaults& defaults;
        Clock& clock;
        Scheduler& scheduler;
        WakeTimers& wakeTimers;
        SystemSound& sounds;
        Paths& paths;
        SystemLog& log;
        QTimeZone zone = QTimeZone::systemTimeZone();
        // Where a bookmarked site's icon is asked for.
        FaviconCache::Address faviconAddress = FaviconCache::siteAddress;
        // The user's calendars, for the month's events and the due reminders.
        CalendarStore* calendars = nullptr;
    };

    using Peek = std::function<void(double seconds, bool force)>;
    using ShowToast = std::function<void(const QString& title, const QString& detail, const QString& symbol)>;
    using IsInBar = std::function<bool(pellandrine::DockWidget widget)>;

    static constexpr auto secondCityPlaceKey = "secondCityPlace";
    // The folder the folder widget watches (a path).
    static constexpr auto folderWidgetPathKey = "folderWidgetPath";
    static constexpr auto shortcutWidgetNameKey = "shortcutWidgetName";
    // How long each event shows the bar.
    static constexpr double kAlarmPeekSeconds = 60;
    static constexpr double kTimerPeekSeconds = 10;
    static constexpr double kEyeBreakPeekSeconds = 22;
    static constexpr double kStandUpPeekSeconds = 10;

    explicit ExtraModels(Services services, QObject* parent = nullptr);
    ~ExtraModels() override;

    [[nodiscard]] AlarmClock* alarm() const { return m_alarm.get(); }
    [[nodiscard]] QuickTimer* timer() const { return m_timer.get(); }
    [[nodiscard]] BreakReminder* eyeBreak() const { return m_eyeBreak.get(); }
    [[nodiscard]] BreakReminder* standUp() const { return m_standUp.get(); }
    [[nodiscard]] TimeTileSettings* timeTiles() const { return m_timeTiles.get(); }
    [[nodiscard]] TallyCounter* tally() const { return m_tally.get(); }
    // The second city's weather, under "secondCityPlace" with New York until a place is chosen.
    [[nodiscard]] WeatherModel* secondCity();
    [[nodiscard]] bool hasSecondCity() const { return m_secondCity != nullptr; }
    // The personal lists, each made (and its file first read) at the first call.
    [[nodiscard]] HabitStore* habits();
    [[nodiscard]] MoodLog* mood();
    [[nodiscard]] TodoStore* todos();
    [[nodiscard]] BookmarkStore* bookmarks();
    // Over the calendar store, made at the first call; null without one.
    [[nodiscard]] RemindersModel* reminders();
    [[nodiscard]] MonthEvents* month();
    [[nodiscard]] bool hasCalendars() const { return m_calendars != nullptr; }
    // The same without making them: null until their first call.
    [[nodiscard]] HabitStore* habitsIfMade() const { return m_habits.get(); }
    [[nodiscard]] MoodLog* moodIfMade() const { return m_mood.get(); }
    [[nodiscard]] TodoStore* todosIfMade() const { return m_todos.get(); }
    [[nodiscard]] RemindersModel* remindersIfMade() const { return m_reminders.get(); }
    [[nodiscard]] BookmarkStore* bookmarksIfMade() const { return m_bookmarks.get(); }
    [[nodiscard]] MonthEvents* monthIfMade() const { return m_month.get(); }

    [[nodiscard]] QString shortcutWidgetName() const { return m_shortcutWidgetName.value(); }
    void setShortcutWidgetName(const QString& name) { m_shortcutWidgetName.assign(name); }
    [[nodiscard]] QString folderWidgetPath() const { return m_folderWidgetPath.value(); }
    void setFolderWidgetPath(const QString& path) { m_folderWidgetPath.assign(path); }

    // Shows the folder at the absolute `path` in the file manager; false for any other path or when
    // nothing took it.
    Q_INVOKABLE bool openFolder(const QString& path) const;

    [[nodiscard]] CommandProbe* shortcuts() const { return m_shortcuts; }
    [[nodiscard]] CommandProbe* folder() const { return m_folder; }
    // Where the shortcuts live: <data home>/Pellandrine/Shortcuts.
    [[nodiscard]] QString shortcutsFolder() const;
    // Makes the shortcuts folder (0700) when it is missing and returns its path; empty when it
    // cannot be made (logged).
    Q_INVOKABLE QString prepareShortcutsFolder();
    // Runs one shortcut away from the main thread; `done` learns on the main thread how it ended,
    // unless `context` is gone by then. Runs may overlap.
    void runShortcut(const QString& name, QObject* context, std::function<void(const ShortcutsFolder::RunOutcome&)> done);
    // The same, then tells the user through `showToast` ("Ran <name>", or "<name> did not run" with
    // the reason) before `done` learns whether it succeeded. The toast shows even when `context` is gone by then.
    void runShortcut(const QString& name, const ShowToast& showToast, QObject* context,
                     std::function<void(bool succeeded)> done);
    // The same for views, with the toast the application installed: returns the run's number, and
    // the outcome arrives as shortcutFinished with that number. A gallery's example never calls it.
    Q_INVOKABLE int runShortcut(const QString& name);
    // The toast a run shows; does nothing until the widget context installs it.
    void setShowToast(ShowToast showToast) { m_showToast = std::move(showToast); }
    // The toast of a run's outcome.
    static void reportShortcut(const QString& name, const ShortcutsFolder::RunOutcome& outcome,
                               const ShowToast& showToast);

    // Reveals the bar for some seconds; `force` reveals it whatever the bar's peek setting says.
    // Does nothing until the application installs it.
    void setPeek(Peek peek) { m_peek = std::move(peek); }
    void peek(double seconds, bool force) const { m_peek(seconds, force); }
    // Whether the active profile carries a widget; false until the widget context installs it.
    void setIsInBar(IsInBar isInBar) { m_isInBar = std::move(isInBar); }
    [[nodiscard]] bool isInBar(pellandrine::DockWidget widget) const { return m_isInBar(widget); }

    // Wires the alarm, the timer and the reminders to the bar and arms them. Once, at start-up.
    void start();

    // The probes' checks: the shortcuts of `folder`; the folder whose path is stored under
    // "folderWidgetPath" ("Choose a folder" without one, "Folder not found" when it cannot be listed).
    [[nodiscard]] static ProbeState listShortcuts(const QString& folder);
    [[nodiscard]] static ProbeState summarizeFolder(const QString& path);

signals:
    void shortcutWidgetNameChanged();
    void folderWidgetPathChanged();
    void shortcutFinished(const QString& name, bool succeeded, int run);

private:
    UserDefaults& m_defaults;
    // Whoever writes them (the settings panels, another window), the tiles hear of it.
    StoredSetting<QString> m_shortcutWidgetName;
    StoredSetting<QString> m_folderWidgetPath;
    Clock& m_clock;
    Scheduler& m_scheduler;
    Paths& m_paths;
    SystemLog& m_log;
    QTimeZone m_zone;
    FaviconCache::Address m_faviconAddress;
    std::unique_ptr<AlarmClock> m_alarm;
    std::unique_ptr<QuickTimer> m_timer;
    std::unique_ptr<BreakReminder> m_eyeBreak;
    std::unique_ptr<BreakReminder> m_standUp;
    std::unique_ptr<TimeTileSettings> m_timeTiles;
    std::unique_ptr<TallyCounter> m_tally;
    std::unique_ptr<WeatherModel> m_secondCity;
    std::unique_ptr<HabitStore> m_habits;
    std::unique_ptr<MoodLog> m_mood;
    std::unique_ptr<TodoStore> m_todos;
    std::unique_ptr<BookmarkStore> m_bookmarks;
    CalendarStore* m_calendars;
    std::unique_ptr<RemindersModel> m_reminders;
    std::unique_ptr<MonthEvents> m_month;
    // The probes' checks, and the runs of shortcuts, which may hold a thread for minutes.
    std::unique_ptr<QThreadPool> m_probePool;
    std::unique_ptr<QThreadPool> m_runPool;
    CommandProbe* m_shortcuts = nullptr;
    CommandProbe* m_folder = nullptr;
    Peek m_peek = [](double, bool) {};
    ShowToast m_showToast = [](const QString&, const QString&, const QString&) {};
    int m_runs = 0;
    IsInBar m_isInBar = [](pellandrine::DockWidget) { return false; };
    bool m_started = false;
};

} // namespace quorvelle
