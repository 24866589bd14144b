/*
 * Owns the models behind the extra widgets and connects them to the bar. The time-driven ones are
 * built in the constructor but get their callbacks and first waits in start(), while the lists,
 * the second city and the calendar models are built by the first call of their getter, from
 * services kept as members. Checks of the shortcuts and the watched folder run on one thread pool
 * and shortcut runs on another. A run's outcome passes through the runShortcut() overloads, which
 * add the toast and then the shortcutFinished signal.
 */
#include "ExtraModels.h"

#include "ShortcutsFolder.h"
#include "platform/BackgroundWork.h"
#include "platform/CalendarStore.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <PellandrineCore/extras/FolderSummary.h>
#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include "platform/DetachedStart.h"

#include <chrono>

#include <sys/stat.h>

namespace quorvelle {

ExtraModels::ExtraModels(Services services, QObject* parent)
    : QObject(parent)
    , m_defaults(services.defaults)
    , m_shortcutWidgetName(services.defaults, QString::fromLatin1(shortcutWidgetNameKey), QString(), this,
                           &ExtraModels::shortcutWidgetNameChanged, textOrNoneFormat())
    , m_folderWidgetPath(services.defaults, QString::fromLatin1(folderWidgetPathKey), QString(), this,
                         &ExtraModels::folderWidgetPathChanged, textOrNoneFormat())
    , m_clock(services.clock)
    , m_scheduler(services.scheduler)
    , m_paths(services.paths)
    , m_log(services.log)
    , m_zone(services.zone)
    , m_faviconAddress(services.faviconAddress)
    , m_alarm(std::make_unique<AlarmClock>(AlarmClock::Services{services.defaults, services.clock,
                                                                services.wakeTimers, services.sounds, services.zone}))
    , m_timer(std::make_unique<QuickTimer>(
          QuickTimer::Services{services.defaults, services.clock, services.wakeTimers, services.sounds}))
    , m_eyeBreak(std::make_unique<BreakReminder>(
          BreakReminder::Kind::eyes, BreakReminder::Services{services.defaults, services.clock, services.wakeTimers,
                                                             services.sounds, services.zone}))
    , m_standUp(std::make_unique<BreakReminder>(
          BreakReminder::Kind::stand, BreakReminder::Services{services.defaults, services.clock, services.wakeTimers,
                                                              services.sounds, services.zone}))
    , m_timeTiles(std::make_unique<TimeTileSettings>(services.defaults))
    , m_tally(std::make_unique<TallyCounter>(services.defaults))
    , m_calendars(services.calendars)
    , m_probePool(std::make_unique<QThreadPool>())
    , m_runPool(std::make_unique<QThreadPool>())
{
    using namespace std::chrono_literals;
    // Two threads for two probes, so a slow folder does not hold up the list of shortcuts. Runs
    // have a pool of their own because a long one would otherwise take a thread from the checks.
    m_probePool->setMaxThreadCount(2);
    m_runPool->setMaxThreadCount(4);
    m_shortcuts = new CommandProbe(
        300s,
        [folder = shortcutsFolder()]() -> CommandProbe::Work {
            return [folder] { return CommandProbe::Outcome{listShortcuts(folder), {}}; };
        },
        {}, services.clock, *m_probePool, this);
    // The outer function reads the stored path each time it is asked for work, so a newly chosen
    // folder is picked up. The work it returns holds only a copy of that path and never touches
    // this object, which matters because it is meant for a pool thread.
    m_folder = new CommandProbe(
        30s,
        [this]() -> CommandProbe::Work {
            const QString path = folderWidgetPath();
            return [path] { return CommandProbe::Outcome{summarizeFolder(path), {}}; };
        },
        [](const QVariant& value) -> QVariant {
            // Views cannot read a FolderSummary, so they get a map with the two keys they use.
            const auto summary = value.value<pellandrine::FolderSummary>();
            return QVariantMap{{QStringLiteral("name"), summary.name}, {QStringLiteral("count"), summary.count}};
        },
        services.clock, *m_probePool, this);
}

ExtraModels::~ExtraModels()
{
    // The answers of checks still running go nowhere once the probes are gone; a shortcut still
    // running at quit is let go (its time-out still ends it).
    delete m_shortcuts;
    // The probes are children of this object and would otherwise be deleted by the QObject base,
    // after the members. They hold a reference to m_probePool, so they have to go before it does.
    delete m_folder;
    BackgroundWork::finish(m_probePool, std::chrono::milliseconds(1000));
    BackgroundWork::finish(m_runPool, std::chrono::milliseconds(0));
}

RemindersModel* ExtraModels::reminders()
{
    // The store pointer is set once, at construction, so without a calendar store every call
    // returns null and nothing is built.
    if (!m_reminders && m_calendars)
        m_reminders = std::make_unique<RemindersModel>(*m_calendars, m_clock, m_zone);
    return m_reminders.get();
}

MonthEvents* ExtraModels::month()
{
    if (!m_month && m_calendars)
        m_month = std::make_unique<MonthEvents>(*m_calendars, m_clock, m_zone);
    return m_month.get();
}

bool ExtraModels::openFolder(const QString& path) const
{
    // Only a folder (or a link to one) is handed over: a file, a FIFO or a device in the setting
    // would be opened by whatever program claims it, or block that program on its read.
    // By the path's bytes (a folder's name need not be UTF-8): its text could name another one.
    struct stat info{};
    // A relative path is refused because it would depend on the process's working directory.
    // stat() follows links, which is why a link to a folder passes, and st_mode is read only after
    // stat() has succeeded.
    if (path.isEmpty() || !QDir::isAbsolutePath(path)
        || ::stat(pellandrine::PathBytes::encode(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return DetachedStart::openUrl(pellandrine::PathBytes::url(path));
}

QString ExtraModels::shortcutsFolder() const
{
    return m_paths.applicationSupportFile(QStringLiteral("Shortcuts"));
}

QString ExtraModels::prepareShortcutsFolder()
{
    const QString folder = shortcutsFolder();
    // A failure is reported as an empty path, so a caller must check for that before using the
    // result.
    if (const auto error = pellandrine::makeFolder(folder)) {
        m_log.write(QStringLiteral("cannot create the shortcuts folder"), error->message);
        return {};
    }
    return folder;
}

void ExtraModels::runShortcut(const QString& name, QObject* context,
                              std::function<void(const ShortcutsFolder::RunOutcome&)> done)
{
    // The work gets copies of the folder and the name, so it needs nothing from this object while
    // it runs. The context is watched, not owned: if it is gone, or was null from the start,
    // `done` is not called. This overload calls `done` unchecked, so it must not be empty.
    BackgroundWork::run(
        this, m_runPool.get(), [folder = shortcutsFolder(), name] { return ShortcutsFolder::run(folder, name); },
        [context = QPointer<QObject>(context), done = std::move(done)](const ShortcutsFolder::RunOutcome& outcome) {
            if (context)
                done(outcome);
        });
}

void ExtraModels::runShortcut(const QString& name, const ShowToast& showToast, QObject* context,
                              std::function<void(bool)> done)
{
    // The toast follows the hub, which lives as long as the application: a tile closed during a
    // long run still tells the user how it ended.
    runShortcut(name, this,
                [name, showToast, context = QPointer<QObject>(context),
                 done = std::move(done)](const ShortcutsFolder::RunOutcome& outcome) {
                    // The toast comes before `done` and does not depend on the caller's context.
                    // An empty `done` is allowed here, for callers that need only the toast.
                    reportShortcut(name, outcome, showToast);
                    if (context && done)
                        done(outcome.succeeded);
                });
}

int ExtraModels::runShortcut(const QString& name)
{
    // The number tells apart overlapping runs of the same shortcut; the first run gets 1. The
    // toast function is copied when the run starts, so one installed later serves only later runs.
    const int run = ++m_runs;
    runShortcut(name, m_showToast, this, [this, name, run](bool succeeded) { emit shortcutFinished(name, succeeded, run); });
    return run;
}

void ExtraModels::reportShortcut(const QString& name, const ShortcutsFolder::RunOutcome& outcome,
                                 const ShowToast& showToast)
{
    if (!showToast)
        return;
    const QString symbol = QStringLiteral("square.stack.3d.up.fill");
    // For a shortcut named Backup the title is "Ran Backup", "Backup failed" when it started but
    // ended badly, or "Backup did not run" when it never started. The last two show the reason, or
    // a general hint when there is none.
    if (outcome.succeeded)
        showToast(QStringLiteral("Ran ") + name, QStringLiteral("Shortcuts"), symbol);
    else
        // One that ran and ended badly did run: it failed.
        showToast(name + (outcome.ran ? QStringLiteral(" failed") : QStringLiteral(" did not run")),
                  outcome.why.isEmpty() ? QStringLiteral("Check it in the shortcuts folder") : outcome.why, symbol);
}

ProbeState ExtraModels::listShortcuts(const QString& folder)
{
    return ShortcutsFolder::list(folder);
}

// Static, as it runs away from the main thread and must take all it needs from its argument. An
// unset path and an unreadable folder both give a message for the tile instead of an error.
ProbeState ExtraModels::summarizeFolder(const QString& path)
{
    if (path.isEmpty())
        return ProbeState::message(QStringLiteral("Choose a folder"), QStringLiteral("Click to pick one"));
    const auto summary = pellandrine::FolderSummary::read(path);
    if (!summary)
        return ProbeState::message(QStringLiteral("Folder not found"), pellandrine::FolderSummary::displayName(path));
    return ProbeState::ready(*summary);
}

WeatherModel* ExtraModels::secondCity()
{
    // The model is given its own key for the place, so choosing a second city writes to that
    // entry. hasSecondCity() stays false until this has run once.
    if (!m_secondCity)
        m_secondCity = std::make_unique<WeatherModel>(m_defaults, m_clock, m_scheduler,
                                                      QString::fromLatin1(secondCityPlaceKey), WeatherModel::newYork());
    return m_secondCity.get();
}

HabitStore* ExtraModels::habits()
{
    if (!m_habits)
        m_habits = std::make_unique<HabitStore>(ListFile<pellandrine::Habit>::Services{m_paths, m_clock, m_log}, m_zone);
    return m_habits.get();
}

MoodLog* ExtraModels::mood()
{
    if (!m_mood)
        m_mood = std::make_unique<MoodLog>(m_defaults, m_log, m_zone);
    return m_mood.get();
}

TodoStore* ExtraModels::todos()
{
    if (!m_todos)
        m_todos = std::make_unique<TodoStore>(ListFile<pellandrine::Todo>::Services{m_paths, m_clock, m_log});
    return m_todos.get();
}

BookmarkStore* ExtraModels::bookmarks()
{
    // The store takes ownership of the icon cache, so both are built together here and go
    // together. Until this call neither the bookmarks file nor the icon folder is asked for.
    if (!m_bookmarks)
        m_bookmarks = std::make_unique<BookmarkStore>(
            ListFile<pellandrine::Bookmark>::Services{m_paths, m_clock, m_log},
            std::make_unique<FaviconCache>(m_paths.applicationSupportFile(QStringLiteral("Favicons")), m_scheduler,
                                           m_faviconAddress));
    return m_bookmarks.get();
}

void ExtraModels::start()
{
    // A second call would set the callbacks again and restart both reminders, dropping a break in
    // progress.
    if (m_started)
        return;
    m_started = true;
    const QPointer<ExtraModels> self(this);
    m_alarm->setOnRing([self] {
        if (self)
            self->peek(kAlarmPeekSeconds, true);
    });
    // Asked again whenever the alarm needs to know, so adding or removing the tile takes effect
    // without another start().
    m_alarm->setIsEnabled([self] { return self && self->isInBar(pellandrine::DockWidget::alarm); });
    // The timer's end shows the bar whether or not its tile is there.
    m_timer->setOnDone([self] {
        if (self)
            self->peek(kTimerPeekSeconds, true);
    });
    // The eye break shows the bar for 22 seconds, two more than the break itself lasts, so its end
    // can still be seen. Unlike the alarm and the timer, both reminders peek without force and so
    // respect the bar's peek setting.
    const struct {
        BreakReminder* reminder;
        pellandrine::DockWidget widget;
        double seconds;
    } reminders[] = {
        {m_eyeBreak.get(), pellandrine::DockWidget::eyeBreak, kEyeBreakPeekSeconds},
        {m_standUp.get(), pellandrine::DockWidget::standUp, kStandUpPeekSeconds},
    };
    for (const auto& entry : reminders) {
        // Copied out of the table because the callbacks run long after this local array is gone.
        const pellandrine::DockWidget widget = entry.widget;
        const double seconds = entry.seconds;
        entry.reminder->setIsEnabled([self, widget] { return self && self->isInBar(widget); });
        entry.reminder->setOnDue([self, seconds] {
            if (self)
                self->peek(seconds, false);
        });
        // Comes after both callbacks: a reminder without them answers no to every due moment and
        // would pass it silently.
        entry.reminder->restart();
    }
    m_alarm->reschedule();
}

} // namespace quorvelle
