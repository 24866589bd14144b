#include "CommandRunner.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <algorithm>
#include <csignal>
#include <limits>
#include <memory>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace quorvelle {

namespace {

// What a child gets after the kill before the runner stops waiting for it: a child stuck in the
// kernel (a hung network mount) does not die of SIGKILL until its I/O ends.
constexpr std::chrono::milliseconds kCommandRunnerAfterKill{500};

int commandRunnerMilliseconds(std::chrono::milliseconds duration)
{
    return int(std::clamp<qint64>(duration.count(), 0, std::numeric_limits<int>::max()));
}

// A child that outlived its kill is let go rather than waited for: destroying its process object
// would wait another 30 s. Kept where a leak check still finds it.
void commandRunnerAbandon(std::unique_ptr<QProcess> process)
{
    static QMutex mutex;
    static auto* abandoned = new std::vector<std::unique_ptr<QProcess>>;
    const QMutexLocker lock(&mutex);
    abandoned->push_back(std::move(process));
}

QProcessEnvironment commandRunnerEnvironment(const CommandRunner::Command& command)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList inherited = environment.keys();
    for (const QString& name : inherited)
        for (const QString& prefix : command.droppedPrefixes)
            if (name.startsWith(prefix)) {
                environment.remove(name);
                break;
            }
    for (auto it = command.environment.cbegin(); it != command.environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    // Last, so neither the inherited PATH nor one among the extra variables reaches the child.
    environment.insert(QStringLiteral("PATH"), QString::fromLatin1(CommandRunner::kSearchPath));
    return environment;
}

} // namespace

std::optional<CommandRunner::Result> CommandRunner::run(const Command& command)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(command.executable);
    process->setArguments(command.arguments);
    process->setProcessEnvironment(commandRunnerEnvironment(command));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    if (!command.keepOutput)
        process->setStandardOutputFile(QProcess::nullDevice());
    // A group of its own, so the time-out reaches whatever the tool started too.
    process->setChildProcessModifier([] { ::setsid(); });
    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1))
        return std::nullopt;
    const pid_t group = pid_t(process->processId());

    // Waiting reads the output as it comes, so a child that fills the pipe never blocks on it.
    QDeadlineTimer deadline(command.timeout);
    bool ended = process->waitForFinished(commandRunnerMilliseconds(std::chrono::milliseconds(deadline.remainingTime())))
        || process->state() == QProcess::NotRunning;
    Result result;
    if (!ended) {
        result.timedOut = true;
        ::kill(-group, SIGTERM);
        ended = process->waitForFinished(commandRunnerMilliseconds(kKillGrace))
            || process->state() == QProcess::NotRunning;
    }
    if (!ended) {
        ::kill(-group, SIGKILL);
        ended = process->waitForFinished(commandRunnerMilliseconds(kCommandRunnerAfterKill))
            || process->state() == QProcess::NotRunning;
    }
    if (command.keepOutput)
        result.output = process->readAllStandardOutput();
    if (!ended) {
        result.status = SIGKILL;
        commandRunnerAbandon(std::move(process));
        return result;
    }
    // The run is over: anything it left in its group (a grandchild that held the pipe) goes too.
    ::kill(-group, SIGKILL);
    result.status = process->exitCode();
    return result;
}

std::optional<QString> CommandRunner::firstExecutable(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return std::nullopt;
}

} // namespace quorvelle
