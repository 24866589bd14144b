/*
 * Finds the desktop's default application by running xdg-mime, and starts it through gio. Both
 * launch and findHandler go through query, which runs the program on the object's own thread pool
 * and answers in one of three forms: no value for a failed lookup, an empty id for no default, or
 * the id as printed. That id is unchecked, so both callers look for its entry in the data folders
 * before relying on it.
 */
#include "DefaultApplication.h"

#include "DesktopEntryIcons.h"
#include "GioLaunch.h"
#include "platform/BackgroundWork.h"
#include "platform/CommandRunner.h"
#include "platform/SystemLog.h"

#include <QtCore/QMetaObject>
#include <QtCore/QMimeDatabase>
#include <QtCore/QThreadPool>

#include <optional>

namespace quorvelle {

namespace {

// A desktop id and a line break: anything longer is not an answer to our question.
constexpr qint64 kMaxAnswerBytes = 4096;

} // namespace

DefaultApplication::DefaultApplication(QStringList searchPath, QStringList dataDirs, SystemLog& log,
    std::chrono::milliseconds queryTimeout, QObject* parent)
    : QObject(parent)
    , m_searchPath(std::move(searchPath))
    , m_dataDirs(std::move(dataDirs))
    , m_log(log)
    , m_queryTimeout(queryTimeout)
    , m_pool(std::make_unique<QThreadPool>())
{
}

DefaultApplication::~DefaultApplication()
{
    // A query still running is within its time-out and its kill's grace.
    BackgroundWork::finish(m_pool, m_queryTimeout + CommandRunner::kKillGrace + std::chrono::seconds(1));
}

QStringList DefaultApplication::defaultSearchPath()
{
    // An empty part would become the candidate "/xdg-mime" in query, a file at the root; "/a::/b"
    // gives just "/a" and "/b".
    return QString::fromLatin1(CommandRunner::kSearchPath).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

void DefaultApplication::launch(const QString& mimeType)
{
    query([mimeType] { return mimeType; }, [this](const std::optional<QString>& desktopID) {
        if (!desktopID) {
            emit finished(false);
            return;
        }
        launchEntry(*desktopID);
    });
}

void DefaultApplication::findHandler(const QString& path, Answer answer)
{
    // Telling the type may read the file, so it is done inside the function that query runs on the
    // worker. An id without an entry is answered as empty, the same as no default, while a failed
    // lookup passes through as no value.
    query([path] { return QMimeDatabase().mimeTypeForFile(path).name(); },
        [this, answer = std::move(answer)](const std::optional<QString>& desktopID) {
            // Only an application whose entry is there opens anything.
            if (desktopID && !desktopID->isEmpty() && !DesktopEntryIcons(m_dataDirs).entryPath(*desktopID))
                answer(QString());
            else
                answer(desktopID);
        });
}

void DefaultApplication::query(std::function<QString()> typeOf, Answer answer)
{
    QStringList candidates;
    for (const QString& folder : std::as_const(m_searchPath))
        candidates.append(folder + QStringLiteral("/xdg-mime"));
    const std::optional<QString> program = CommandRunner::firstExecutable(candidates);
    if (!program) {
        m_log.write(QStringLiteral("Looking up a default application"), QStringLiteral("xdg-mime is not installed"));
        // Never inside the call: the caller hears as it would from the worker.
        QMetaObject::invokeMethod(this, [answer = std::move(answer)] { answer(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    struct Asked {
        QString type;
        std::optional<CommandRunner::Result> result;
    };
    // The worker's function holds its own copies of the program, the time-out and typeOf and
    // touches no member; logging and answering are left to the second function.
    BackgroundWork::run(
        this, m_pool.get(),
        [program = *program, typeOf = std::move(typeOf), timeout = m_queryTimeout] {
            CommandRunner::Command query;
            query.executable = program;
            const QString type = typeOf();
            query.arguments = { QStringLiteral("query"), QStringLiteral("default"), type };
            query.timeout = timeout;
            query.outputLimit = kMaxAnswerBytes;
            return Asked { type, CommandRunner::run(query) };
        },
        [this, answer = std::move(answer)](const Asked& asked) {
            const QString what = QStringLiteral("Looking up the default application for ") + asked.type;
            const std::optional<CommandRunner::Result>& result = asked.result;
            if (!result) {
                m_log.write(what, QStringLiteral("xdg-mime could not be started"));
                answer(std::nullopt);
                return;
            }
            // Several of these can hold at once, so the log names the time-out first, then the cut
            // output. A cut answer is dropped even with status 0, as its id may be incomplete.
            if (result->timedOut || result->status != 0 || result->outputCut) {
                m_log.write(what,
                    result->timedOut         ? QStringLiteral("xdg-mime did not answer")
                        : result->outputCut ? QStringLiteral("xdg-mime answered too much")
                                            : QStringLiteral("xdg-mime failed"));
                answer(std::nullopt);
                return;
            }
            const QByteArray& output = result->output;
            // Only the first line counts: "viewer.desktop\n" gives "viewer.desktop". Empty output
            // gives an empty id, which means no default and not a failure.
            answer(QString::fromUtf8(output.left(output.indexOf('\n'))).trimmed());
        });
}

void DefaultApplication::launchEntry(const QString& desktopID)
{
    // No default set: nothing to open, which is not a failure.
    if (desktopID.isEmpty()) {
        emit finished(false);
        return;
    }
    // The answer names a file we then launch: only a plain desktop id found in the application folders.
    const auto entry = DesktopEntryIcons(m_dataDirs).entryPath(desktopID);
    if (!desktopID.endsWith(QLatin1String(".desktop")) || !entry) {
        // The id is another program's output and may run to thousands of characters, so the log
        // gets its first 200.
        m_log.write(QStringLiteral("Opening the default application"),
            QStringLiteral("no desktop entry for ") + desktopID.left(200));
        emit finished(false);
        return;
    }
    QString error;
    // gio is given the path of the entry found above, not the id.
    if (!gioLaunch(m_searchPath, *entry, &error)) {
        m_log.write(QStringLiteral("Opening the default application"), error);
        emit finished(false);
        return;
    }
    emit finished(true);
}

} // namespace quorvelle
