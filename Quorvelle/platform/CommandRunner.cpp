#include "CommandRunner.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QWaitCondition>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <sys/prctl.h>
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

// The process groups of the commands running now, so quitting can end them.
struct CommandRunnerGroups {
    QMutex mutex;
    QWaitCondition changed;
    std::set<pid_t> running;
    bool ending = false;
};

CommandRunnerGroups& commandRunnerGroups()
{
    // Never destroyed: a worker may still leave its run while the process exits.
    static auto* groups = new CommandRunnerGroups;
    return *groups;
}

// Should the application end without quitting (killed, or crashed), a command's own children (in
// its group, but not its children's parent-death signal) would run on with nobody to end them. A
// small process of ours, forked once before the first command, is told of every group as it
// starts and ends, through a pipe whose other end only the application holds: once that closes,
// however the application went, it kills every group still running, and ends.
class CommandRunnerGuard {
public:
    static CommandRunnerGuard& instance()
    {
        // Never destroyed: a worker may still end a run while the process exits.
        static auto* guard = new CommandRunnerGuard;
        return *guard;
    }

    // Told by the command itself, in the child before it runs the tool: no tool of it runs before
    // the guard knows its group. Only calls that are safe there.
    static void startedHere(int pipe)
    {
        const auto word = std::int32_t(::getpid());
        if (pipe >= 0)
            while (::write(pipe, &word, sizeof word) < 0 && errno == EINTR) { }
    }
    void ended(pid_t group) const { tell(-std::int32_t(group)); }
    // The application's end of the pipe; -1 without a guard.
    [[nodiscard]] int pipe() const { return m_pipe; }

private:
    // The groups a guard keeps at once; more commands than this never run together.
    static constexpr int kGroups = 1024;

    CommandRunnerGuard()
    {
        int lifeline[2];
        if (::pipe2(lifeline, O_CLOEXEC) != 0)
            return;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(lifeline[1]);
            watch(lifeline[0]);
        }
        ::close(lifeline[0]);
        if (pid < 0) {
            ::close(lifeline[1]);
            return;
        }
        m_pipe = lifeline[1];
    }

    void tell(std::int32_t word) const
    {
        // One word a write, whole (a pipe writes at most PIPE_BUF bytes at once): workers tell at
        // the same time. A guard gone (killed on its own) is simply not told.
        if (m_pipe >= 0)
            while (::write(m_pipe, &word, sizeof word) < 0 && errno == EINTR) { }
    }

    // The guard's whole life, in a child forked from a process with other threads: only calls
    // that are safe there, and no memory taken.
    [[noreturn]] static void watch(int lifeline)
    {
        // Its own session, so a signal to the application's group leaves it be; it ends only
        // once the application is gone.
        ::setsid();
        for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM})
            ::signal(number, SIG_IGN);
        ::prctl(PR_SET_NAME, "quorvelle-guard");
        ::dup2(lifeline, STDIN_FILENO);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        // Nothing of the application's is held open: not its display, bus, files or pipes.
        ::close_range(3, UINT_MAX, 0);
        static pid_t groups[kGroups];
        int count = 0;
        std::int32_t word = 0;
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, &word, sizeof word);
            if (got < 0 && errno == EINTR)
                continue;
            if (got != ssize_t(sizeof word))
                break;
            if (word > 0 && count < kGroups) {
                groups[count++] = pid_t(word);
            } else if (word < 0) {
                for (int i = 0; i < count; ++i)
                    if (groups[i] == pid_t(-word)) {
                        groups[i] = groups[--count];
                        break;
                    }
            }
        }
        for (int i = 0; i < count; ++i)
            ::kill(-groups[i], SIGKILL);
        ::_exit(0);
    }

    int m_pipe = -1;
};

// Holds a command's group in the list for the duration of its run.
class CommandRunnerRunning {
public:
    explicit CommandRunnerRunning(pid_t group)
        : m_group(group)
    {
        CommandRunnerGroups& groups = commandRunnerGroups();
        const QMutexLocker lock(&groups.mutex);
        groups.running.insert(group);
        // Started while quitting: it would outlive the application.
        if (groups.ending)
            ::kill(-group, SIGKILL);
    }
    CommandRunnerRunning(const CommandRunnerRunning&) = delete;
    CommandRunnerRunning& operator=(const CommandRunnerRunning&) = delete;
    ~CommandRunnerRunning()
    {
        CommandRunnerGroups& groups = commandRunnerGroups();
        const QMutexLocker lock(&groups.mutex);
        groups.running.erase(m_group);
        CommandRunnerGuard::instance().ended(m_group);
        groups.changed.wakeAll();
    }

private:
    pid_t m_group;
};

// Reads a child's output as it comes while waiting for it to end, so a child that fills the pipe
// never blocks on it, and keeps no more than the limit: once it is passed the rest is read and
// dropped, and the child is to be ended.
struct CommandRunnerOutput {
    bool keep;
    qint64 limit;
    CommandRunner::Result* result;

    void take(QProcess& process) const
    {
        const QByteArray chunk = process.readAllStandardOutput();
        if (result->outputCut)
            return;
        const qint64 room = limit - result->output.size();
        result->output += chunk.left(room);
        if (chunk.size() > room)
            result->outputCut = true;
    }

    // True once the child has ended, false when the deadline came first or (unless `toTheEnd`)
    // the limit was passed.
    bool waitForEnd(QProcess& process, const QDeadlineTimer& deadline, bool toTheEnd = false) const
    {
        while (process.state() != QProcess::NotRunning) {
            if (!toTheEnd && result->outputCut)
                return false;
            const int left = commandRunnerMilliseconds(std::chrono::milliseconds(deadline.remainingTime()));
            if (left <= 0)
                return false;
            if (keep && process.waitForReadyRead(left)) {
                take(process);
                continue;
            }
            if (process.state() == QProcess::NotRunning)
                break;
            // Nothing more to read (sent nowhere, or closed by the child while it goes on): only
            // the end is left to wait for.
            const int rest = commandRunnerMilliseconds(std::chrono::milliseconds(deadline.remainingTime()));
            if (rest <= 0)
                return false;
            process.waitForFinished(rest);
        }
        if (keep)
            take(process);
        return true;
    }
};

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
    // A group of its own, so the time-out reaches whatever the tool started too. Should the
    // application end without quitting (killed, or crashed), the child is killed with the thread
    // that waits for it, and the rest of its group by the guard, which hears of the group before
    // the tool runs.
    const int guard = CommandRunnerGuard::instance().pipe();
    process->setChildProcessModifier([guard] {
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        CommandRunnerGuard::startedHere(guard);
    });
    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1))
        return std::nullopt;
    const pid_t group = pid_t(process->processId());
    const CommandRunnerRunning running(group);

    Result result;
    CommandRunnerOutput output{command.keepOutput, std::max<qint64>(command.outputLimit, 0), &result};
    bool ended = output.waitForEnd(*process, QDeadlineTimer(command.timeout));
    if (!ended) {
        result.timedOut = !result.outputCut;
        ::kill(-group, SIGTERM);
        ended = output.waitForEnd(*process, QDeadlineTimer(kKillGrace), true);
    }
    if (!ended) {
        ::kill(-group, SIGKILL);
        ended = output.waitForEnd(*process, QDeadlineTimer(kCommandRunnerAfterKill), true);
    }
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

void CommandRunner::endAll(std::chrono::milliseconds grace)
{
    CommandRunnerGroups& groups = commandRunnerGroups();
    QMutexLocker lock(&groups.mutex);
    groups.ending = true;
    for (const pid_t group : groups.running)
        ::kill(-group, SIGTERM);
    QDeadlineTimer deadline(grace);
    while (!groups.running.empty() && !deadline.hasExpired())
        groups.changed.wait(&groups.mutex, deadline);
    for (const pid_t group : groups.running)
        ::kill(-group, SIGKILL);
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
