#include "DefaultApplication.h"

#include "DesktopEntryIcons.h"
#include "GioLaunch.h"
#include "platform/BackgroundWork.h"
#include "platform/CommandRunner.h"
#include "platform/SystemLog.h"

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
    return QString::fromLatin1(CommandRunner::kSearchPath).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

void DefaultApplication::launch(const QString& mimeType)
{
    QStringList candidates;
    for (const QString& folder : std::as_const(m_searchPath))
        candidates.append(folder + QStringLiteral("/xdg-mime"));
    const std::optional<QString> program = CommandRunner::firstExecutable(candidates);
    if (!program) {
        m_log.write(QStringLiteral("Looking up the default application for ") + mimeType,
            QStringLiteral("xdg-mime is not installed"));
        emit finished(false);
        return;
    }
    CommandRunner::Command query;
    query.executable = *program;
    query.arguments = { QStringLiteral("query"), QStringLiteral("default"), mimeType };
    query.timeout = m_queryTimeout;
    query.outputLimit = kMaxAnswerBytes;
    BackgroundWork::run(this, m_pool.get(), [query] { return CommandRunner::run(query); },
        [this, mimeType](const std::optional<CommandRunner::Result>& result) {
            const QString what = QStringLiteral("Looking up the default application for ") + mimeType;
            if (!result) {
                m_log.write(what, QStringLiteral("xdg-mime could not be started"));
                emit finished(false);
                return;
            }
            if (result->timedOut || result->status != 0 || result->outputCut) {
                m_log.write(what,
                    result->timedOut         ? QStringLiteral("xdg-mime did not answer")
                        : result->outputCut ? QStringLiteral("xdg-mime answered too much")
                                            : QStringLiteral("xdg-mime failed"));
                emit finished(false);
                return;
            }
            const QByteArray& answer = result->output;
            launchEntry(QString::fromUtf8(answer.left(answer.indexOf('\n'))).trimmed());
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
        m_log.write(QStringLiteral("Opening the default application"),
            QStringLiteral("no desktop entry for ") + desktopID.left(200));
        emit finished(false);
        return;
    }
    QString error;
    if (!gioLaunch(m_searchPath, *entry, &error)) {
        m_log.write(QStringLiteral("Opening the default application"), error);
        emit finished(false);
        return;
    }
    emit finished(true);
}

} // namespace quorvelle
