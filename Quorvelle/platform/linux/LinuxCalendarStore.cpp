#include "LinuxCalendarStore.h"

#include "DefaultApplication.h"
#include "DesktopEntryIcons.h"
#include "platform/BackgroundWork.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

namespace quorvelle {

LinuxCalendarStore::LinuxCalendarStore(
    Paths& paths, UserDefaults& defaults, SystemLog& log, QTimeZone local, QObject* parent)
    : CalendarStore(parent)
    , m_paths(paths)
    , m_defaults(defaults)
    , m_log(log)
    , m_local(std::move(local))
    , m_calendarApplication(new DefaultApplication(DefaultApplication::defaultSearchPath(),
          DesktopEntryIcons::dataDirs(paths.dataHome()), log, std::chrono::seconds(5), this))
{
    // Programs write calendars in bursts (a sync touches many files): one notice per burst.
    m_settle.setSingleShot(true);
    m_settle.setInterval(500);
    connect(&m_settle, &QTimer::timeout, this, &CalendarStore::changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == kNamedSourcesKey)
            m_settle.start();
    });
}

LinuxCalendarStore::~LinuxCalendarStore() = default;

CalendarSources::Places LinuxCalendarStore::places() const
{
    return { m_paths.home(), m_paths.dataHome(), m_paths.configHome(), m_defaults.stringList(kNamedSourcesKey) };
}

void LinuxCalendarStore::fetchEvents(
    const QDateTime& start, const QDateTime& end, QObject* context, std::function<void(Events)> done)
{
    m_queue.append({ start.toUTC(), end.toUTC(), context, std::move(done) });
    if (!m_reading)
        startNext();
}

void LinuxCalendarStore::requestAccess(QObject* context, std::function<void(bool)> done)
{
    const bool found = !CalendarSources::discover(places()).isEmpty();
    QTimer::singleShot(0, context, [done = std::move(done), found] { done(found); });
}

void LinuxCalendarStore::showCalendarApplication()
{
    m_calendarApplication->launch(QStringLiteral("text/calendar"));
}

void LinuxCalendarStore::startNext()
{
    if (m_queue.isEmpty())
        return;
    const Request request = m_queue.takeFirst();
    m_sources = CalendarSources::discover(places());
    watch(m_sources);

    QSet<QString> current;
    QList<Job> jobs;
    for (const auto& source : std::as_const(m_sources)) {
        for (const auto& path : source.files) {
            current.insert(path);
            const QFileInfo info(path);
            const Job job { path, info.size(), info.lastModified() };
            const auto known = m_files.constFind(path);
            if (known == m_files.cend() || known->size != job.size || known->modified != job.modified
                || known->start != request.start || known->end != request.end)
                jobs.append(job);
        }
    }
    for (auto it = m_files.begin(); it != m_files.end();)
        it = current.contains(it.key()) ? std::next(it) : m_files.erase(it);

    if (jobs.isEmpty()) {
        // Nothing to read; still answer later, as the interface promises.
        QTimer::singleShot(0, this, [this, request] {
            answer(request);
            startNext();
        });
        m_reading = true;
        return;
    }
    m_reading = true;
    const QDateTime start = request.start;
    const QDateTime end = request.end;
    const QTimeZone local = m_local;
    BackgroundWork::run(
        this, QThreadPool::globalInstance(),
        [jobs, start, end, local] {
            QList<JobResult> results;
            for (const auto& job : jobs)
                results.append(readFile(job, start, end, local));
            return results;
        },
        [this, request](const QList<JobResult>& results) { finishReading(results, request); });
}

LinuxCalendarStore::JobResult LinuxCalendarStore::readFile(
    const Job& job, const QDateTime& start, const QDateTime& end, const QTimeZone& local)
{
    JobResult out { job, std::nullopt, {} };
    if (job.size > ICalendarReader::kMaxFileBytes) {
        out.failure = QStringLiteral("larger than %1 bytes").arg(ICalendarReader::kMaxFileBytes);
        return out;
    }
    QFile file(job.path);
    // Only plain files: a pipe or a device under a calendar's name would block or never end.
    if (!QFileInfo(job.path).isFile() || !file.open(QIODevice::ReadOnly)) {
        out.failure = file.errorString();
        return out;
    }
    const QByteArray bytes = file.read(ICalendarReader::kMaxFileBytes + 1);
    if (bytes.size() > ICalendarReader::kMaxFileBytes) {
        out.failure = QStringLiteral("larger than %1 bytes").arg(ICalendarReader::kMaxFileBytes);
        return out;
    }
    out.result = ICalendarReader::read(bytes, start, end, local);
    if (!out.result.isCalendar)
        out.failure = QStringLiteral("not an iCalendar file");
    return out;
}

void LinuxCalendarStore::finishReading(const QList<JobResult>& results, const Request& request)
{
    m_overflowLogged = false;
    for (const auto& read : results) {
        if (read.failure)
            m_log.write(QStringLiteral("Reading the calendar ") + read.job.path, *read.failure);
        else if (!read.result.problems.isEmpty())
            m_log.write(QStringLiteral("Reading the calendar ") + read.job.path,
                read.result.problems.join(QStringLiteral("; ")));
        FileState& state = m_files[read.job.path];
        state.size = read.job.size;
        state.modified = read.job.modified;
        state.start = request.start;
        state.end = request.end;
        state.isCalendar = !read.failure;
        state.color = read.result.color;
        state.events = read.result.events;
    }
    answer(request);
    startNext();
}

void LinuxCalendarStore::answer(const Request& request)
{
    m_reading = false;
    bool anyRead = false;
    QList<CalendarStoreEvent> events;
    for (const auto& source : std::as_const(m_sources)) {
        // A collection that could be listed has been read, even while it holds no events.
        anyRead = anyRead || source.isFolder;
        for (const auto& path : source.files) {
            const auto state = m_files.constFind(path);
            if (state == m_files.cend() || !state->isCalendar)
                continue;
            anyRead = true;
            const std::optional<QColor> color = source.color ? source.color : state->color;
            for (CalendarStoreEvent event : state->events) {
                if (events.size() >= kMaxEvents) {
                    if (!m_overflowLogged)
                        m_log.write(QStringLiteral("Reading the calendars"),
                            QStringLiteral("more than %1 events in two days; the rest are left out").arg(kMaxEvents));
                    m_overflowLogged = true;
                    break;
                }
                event.color = color;
                events.append(std::move(event));
            }
        }
    }
    if (request.context)
        request.done(anyRead ? Events(events) : std::nullopt);
}

void LinuxCalendarStore::watch(const QList<CalendarSources::Source>& sources)
{
    QStringList wanted;
    for (const auto& place : CalendarSources::settingsPlaces(places()))
        if (QFileInfo::exists(place))
            wanted.append(place);
    for (const auto& source : sources) {
        if (source.isFolder) {
            // vdir programs write each event file whole and rename it into place, which the folder
            // reports; watching thousands of event files one by one would exhaust inotify.
            wanted.append(source.path);
        } else {
            // Editors replace a file by renaming a new one over it; its folder sees that.
            wanted.append(source.path);
            wanted.append(QFileInfo(source.path).absolutePath());
        }
    }
    wanted.removeDuplicates();
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    const QSet<QString> wantedSet(wanted.cbegin(), wanted.cend());
    const QSet<QString> watchedSet(watched.cbegin(), watched.cend());
    QStringList gone;
    for (const auto& path : watched)
        if (!wantedSet.contains(path))
            gone.append(path);
    QStringList added;
    for (const auto& path : wanted)
        if (!watchedSet.contains(path))
            added.append(path);
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

} // namespace quorvelle
