#include "DefaultApplication.h"

#include "DesktopEntryIcons.h"
#include "GioLaunch.h"
#include "platform/SystemLog.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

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
{
}

QStringList DefaultApplication::defaultSearchPath()
{
    return { QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin") };
}

void DefaultApplication::launch(const QString& mimeType)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"), m_searchPath);
    if (program.isEmpty()) {
        m_log.write(QStringLiteral("Looking up the default application for ") + mimeType,
            QStringLiteral("xdg-mime is not installed"));
        emit finished(false);
        return;
    }
    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments({ QStringLiteral("query"), QStringLiteral("default"), mimeType });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Its own process group, so the time-out also ends whatever the script started.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    auto* timeout = new QTimer(process);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, process, [process] {
        if (process->processId() > 0)
            ::kill(-pid_t(process->processId()), SIGKILL);
    });
    connect(process, &QProcess::finished, this, [this, process, mimeType](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || exitCode != 0) {
            m_log.write(QStringLiteral("Looking up the default application for ") + mimeType,
                status == QProcess::NormalExit ? QStringLiteral("xdg-mime failed")
                                               : QStringLiteral("xdg-mime did not answer"));
            emit finished(false);
            return;
        }
        const QByteArray answer = process->read(kMaxAnswerBytes);
        launchEntry(QString::fromUtf8(answer.left(answer.indexOf('\n'))).trimmed());
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, mimeType](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        m_log.write(QStringLiteral("Looking up the default application for ") + mimeType, process->errorString());
        emit finished(false);
    });
    process->start(QIODevice::ReadOnly);
    timeout->start(m_queryTimeout);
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
