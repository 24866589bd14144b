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

#include <algorithm>

namespace quorvelle {

namespace {

// Hands `visit` every calendar file of the sources that was read, with its source, for the events'
// and the tasks' answers alike. True when anything was read: a collection that could be listed
// counts, even while it holds nothing.
template <typename Files, typename Visit>
bool forEachReadCalendar(const QList<CalendarSources::Source>& sources, const Files& files, Visit visit)
{
    bool anyRead = false;
    for (const auto& source : sources) {
        anyRead = anyRead || source.isFolder;
        for (const auto& path : source.files) {
            const auto state = files.constFind(path);
            if (state == files.cend() || !state->isCalendar)
                continue;
            anyRead = true;
            visit(source, *state);
        }
    }
    return anyRead;
}

} // namespace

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
    connect(m_calendarApplication, &DefaultApplication::finished, this, [this](bool launched) {
        if (!launched)
            emit calendarApplicationMissing();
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
    m_queue.append({ start.toUTC(), end.toUTC(), context, std::move(done), {}, {} });
    if (!m_reading)
        startNext();
}

void LinuxCalendarStore::fetchTasks(const QDateTime& before, QObject* context, std::function<void(Tasks)> done)
{
    m_queue.append({ {}, {}, context, {}, before.toUTC(), std::move(done) });
    if (!m_reading)
        startNext();
}

void LinuxCalendarStore::requestAccess(QObject* context, std::function<void(bool)> done)
{
    // Looking for calendars reads folders and settings files: on the worker, like every fetch.
    BackgroundWork::run(
        this, QThreadPool::globalInstance(),
        [where = places()] { return !CalendarSources::discover(where).isEmpty(); },
        [this, context = QPointer<QObject>(context), done = std::move(done)](bool found) {
            m_found = found;
            if (context)
                done(found);
        });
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
    m_reading = true;
    // Listing the calendars and looking at every file's size and time stamp costs as much as the
    // calendars are large (thousands of vdir event files): all of it runs on the worker, which
    // gets plain values and hands plain values back. The known files travel as a shared copy that
    // the worker only reads.
    const CalendarSources::Places where = places();
    const QList<CalendarSources::Source> lastSources = m_lastAnswer ? m_sources : QList<CalendarSources::Source>();
    const QHash<QString, FileState> known = m_files;
    const QTimeZone local = m_local;
    BackgroundWork::run(
        this, QThreadPool::globalInstance(),
        [where, lastSources, known, request = RequestWindow { request.start, request.end }, local] {
            return pass(where, lastSources, known, request, local);
        },
        [this, request](const Pass& done) { finishReading(done, request); });
}

LinuxCalendarStore::Pass LinuxCalendarStore::pass(const CalendarSources::Places& places,
    const QList<CalendarSources::Source>& lastSources, const QHash<QString, FileState>& known,
    const RequestWindow& window, const QTimeZone& local)
{
    Pass out;
    out.sources = CalendarSources::discover(places);
    for (const auto& source : std::as_const(out.sources)) {
        for (const auto& path : source.files) {
            const QFileInfo info(path);
            const Job job { path, info.size(), info.lastModified() };
            out.present.append(path);
            const auto state = known.constFind(path);
            // A file whose size and time stamp are unchanged is not opened again; its tasks do not
            // depend on the window, so a fetch of tasks takes them whatever window it was read for.
            const bool forTasks = !window.start.isValid();
            if (state == known.cend() || state->size != job.size || state->modified != job.modified
                || (!forTasks && (state->start != window.start || state->end != window.end)))
                out.read.append(readFile(job, window.start, window.end, local));
        }
    }
    out.unchanged = out.read.isEmpty() && !lastSources.isEmpty() && out.sources == lastSources;
    return out;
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
    const std::optional<QByteArray> bytes = readBounded(file, ICalendarReader::kMaxFileBytes);
    if (!bytes) {
        out.failure = QStringLiteral("larger than %1 bytes").arg(ICalendarReader::kMaxFileBytes);
        return out;
    }
    out.result = ICalendarReader::read(*bytes, start, end, local);
    if (!out.result.isCalendar)
        out.failure = QStringLiteral("not an iCalendar file");
    return out;
}

std::optional<QByteArray> LinuxCalendarStore::readBounded(QFile& file, qint64 limit)
{
    // Room for what the file holds now (and one byte to see it end), not for the limit: most
    // calendars are a few kilobytes. A file that grew since is read on into a larger buffer, up to
    // one byte past the limit.
    QByteArray bytes(qsizetype(qBound<qint64>(0, file.size(), limit) + 1), Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        const qint64 got = file.read(bytes.data() + filled, bytes.size() - filled);
        if (got <= 0)
            break;
        filled += got;
        if (filled > limit)
            return std::nullopt;
        if (filled == bytes.size())
            bytes.resize(qsizetype(std::min(limit + 1, 2 * filled)));
    }
    bytes.truncate(qsizetype(filled));
    return bytes;
}

void LinuxCalendarStore::finishReading(const Pass& done, const Request& request)
{
    const bool forTasks = bool(request.tasksDone);
    if (done.unchanged && m_lastAnswer && !forTasks) {
        // Nothing to merge: the minute-by-minute pass costs the main thread next to nothing.
        m_reading = false;
        if (request.context)
            request.done(*m_lastAnswer);
        startNext();
        return;
    }
    m_sources = done.sources;
    watch(m_sources);
    const QSet<QString> current(done.present.cbegin(), done.present.cend());
    for (auto it = m_files.begin(); it != m_files.end();)
        it = current.contains(it.key()) ? std::next(it) : m_files.erase(it);
    if (!done.read.isEmpty())
        m_overflowLogged = false;
    for (const auto& read : done.read) {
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
        state.tasks = read.result.tasks;
    }
    if (forTasks)
        answerTasks(request);
    else
        answer(request);
    startNext();
}

void LinuxCalendarStore::answer(const Request& request)
{
    m_reading = false;
    QList<CalendarStoreEvent> events;
    const bool anyRead = forEachReadCalendar(m_sources, m_files, [&](const auto& source, const auto& state) {
        const std::optional<QColor> color = source.color ? source.color : state.color;
        for (CalendarStoreEvent event : state.events) {
            if (events.size() >= kMaxEvents) {
                if (!m_overflowLogged)
                    m_log.write(QStringLiteral("Reading the calendars"),
                        QStringLiteral("more than %1 events in two days; the rest are left out").arg(kMaxEvents));
                m_overflowLogged = true;
                return;
            }
            event.color = color;
            events.append(std::move(event));
        }
    });
    m_lastAnswer = anyRead ? Events(events) : Events(std::nullopt);
    m_found = anyRead;
    if (request.context)
        request.done(*m_lastAnswer);
}

void LinuxCalendarStore::answerTasks(const Request& request)
{
    m_reading = false;
    QList<CalendarStoreTask> tasks;
    const bool anyRead = forEachReadCalendar(m_sources, m_files, [&](const auto&, const auto& state) {
        for (const CalendarStoreTask& task : state.tasks) {
            if (!task.due || *task.due >= request.tasksBefore)
                continue;
            if (tasks.size() >= kMaxEvents) {
                if (!m_overflowLogged)
                    m_log.write(QStringLiteral("Reading the calendars"),
                        QStringLiteral("more than %1 tasks due; the rest are left out").arg(kMaxEvents));
                m_overflowLogged = true;
                return;
            }
            tasks.append(task);
        }
    });
    m_found = anyRead;
    if (request.context)
        request.tasksDone(anyRead ? Tasks(tasks) : Tasks(std::nullopt));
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
