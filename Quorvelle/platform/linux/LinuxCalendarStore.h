#pragma once

#include "CalendarSources.h"
#include "ICalendarReader.h"
#include "platform/CalendarStore.h"

#include <QtCore/QFile>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QTimeZone>
#include <QtCore/QTimer>

namespace quorvelle {

class DefaultApplication;
class Paths;
class SystemLog;
class UserDefaults;

// The user's iCalendar data as the calendar store. The calendars are looked for on every fetch,
// and a file is read again only when its size or time stamp changed or the window moved. Looking
// for the calendars, looking at the files and reading them all run on a worker thread, one pass at
// a time, so the main thread never waits on the disk. "Access" means at least one calendar was
// found and read. A change to any calendar file or to the settings that name them is reported,
// half a second after the last of a burst.
class LinuxCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    // The user-defaults key of the extra .ics files or folders the user named (a list of paths).
    static inline const QString kNamedSourcesKey = QStringLiteral("calendarSources");
    // Events handed out per fetch, whatever the calendars hold: two days never have more in use.
    static constexpr qsizetype kMaxEvents = 10'000;

    LinuxCalendarStore(Paths& paths, UserDefaults& defaults, SystemLog& log,
        QTimeZone local = QTimeZone::systemTimeZone(), QObject* parent = nullptr);
    ~LinuxCalendarStore() override;

    void fetchEvents(
        const QDateTime& start, const QDateTime& end, QObject* context, std::function<void(Events)> done) override;
    void fetchTasks(const QDateTime& before, QObject* context, std::function<void(Tasks)> done) override;
    [[nodiscard]] std::optional<bool> foundCalendars() const override { return m_found; }
    void requestAccess(QObject* context, std::function<void(bool granted)> done) override;
    void showCalendarApplication() override;

    // For tests: a batch of files being read right now.
    [[nodiscard]] bool isReading() const { return m_reading; }

private:
    // A fetch of events (a window and `done`), or of tasks (`tasksDone`, without a window).
    struct Request {
        QDateTime start;
        QDateTime end;
        QPointer<QObject> context;
        std::function<void(Events)> done;
        QDateTime tasksBefore;
        std::function<void(Tasks)> tasksDone;
    };
    struct FileState {
        qint64 size = -1;
        QDateTime modified;
        QDateTime start;
        QDateTime end;
        // Opened and found to be a calendar.
        bool isCalendar = false;
        std::optional<QColor> color;
        QList<CalendarStoreEvent> events;
        QList<CalendarStoreTask> tasks;
    };
    struct Job {
        QString path;
        qint64 size = -1;
        QDateTime modified;
    };
    struct JobResult {
        Job job;
        std::optional<QString> failure;
        ICalendarReader::Result result;
    };
    struct RequestWindow {
        QDateTime start;
        QDateTime end;
    };
    // What one pass on the worker found: the calendars, every file they hold, and the files that
    // were new or changed, read.
    struct Pass {
        QList<CalendarSources::Source> sources;
        QStringList present;
        QList<JobResult> read;
        // The same calendars as last time and no file changed: the last answer still holds.
        bool unchanged = false;
    };

    [[nodiscard]] CalendarSources::Places places() const;
    void startNext();
    void finishReading(const Pass& done, const Request& request);
    void answer(const Request& request);
    void answerTasks(const Request& request);
    void watch(const QList<CalendarSources::Source>& sources);
    [[nodiscard]] static Pass pass(const CalendarSources::Places& places, const QList<CalendarSources::Source>& lastSources,
        const QHash<QString, FileState>& known, const RequestWindow& window, const QTimeZone& local);
    [[nodiscard]] static JobResult readFile(
        const Job& job, const QDateTime& start, const QDateTime& end, const QTimeZone& local);
    // The file's bytes, or nothing when it holds more than `limit`.
    [[nodiscard]] static std::optional<QByteArray> readBounded(QFile& file, qint64 limit);

    Paths& m_paths;
    UserDefaults& m_defaults;
    SystemLog& m_log;
    QTimeZone m_local;
    QList<Request> m_queue;
    bool m_reading = false;
    // The limit above was reached and logged since the files were last read.
    bool m_overflowLogged = false;
    QList<CalendarSources::Source> m_sources;
    QHash<QString, FileState> m_files;
    // The last answer, for a pass that finds nothing changed.
    std::optional<Events> m_lastAnswer;
    // What the last look found; nothing before the first.
    std::optional<bool> m_found;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    DefaultApplication* m_calendarApplication;
};

} // namespace quorvelle
