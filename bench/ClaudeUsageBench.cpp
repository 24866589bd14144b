// The first token-usage scan of a large Claude Code log folder, against the `ccusage` command.
//
//   bench_claude_usage generate <home> [megabytes] [shape]
//                                                    writes the logs below <home>/.claude/projects;
//                                                    shape "project" (default), "other" or "replies"
//   bench_claude_usage scan <home>                   one scan; prints its totals
//   bench_claude_usage read <home> [threads]         the floor: reads the same logs the same way
//                                                    and finds every line end, nothing more
//   bench_claude_usage compare <home> [peer] [runs]  runs them as child processes, side by side
//
// The logs are shaped like Claude Code writes them: a line per content block of each reply (1 to 6),
// each with the reply's usage so far, so the output count grows; tool results and long texts that
// make up most of the bytes; subagents whose every line the parent's log repeats in a progress
// line, with their own logs kept or lost; and resumed sessions that copy an earlier session's
// lines. A second shape with another seed stands for an independent source of logs. Every
// reply falls on one UTC day (plus some of the evening before), and every log was last changed on
// that day, so "today" is the same for both tools. bench/claude-usage.sh drives this.
#include <PellandrineCore/agents/AgentHome.h>
#include <PellandrineCore/agents/ClaudeUsageScanner.h>
#include <PellandrineCore/agents/LogFolderTree.h>
#include <PellandrineCore/agents/LogReader.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QThread>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <cstdio>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace pellandrine;

namespace {

// The day every counted reply falls on, and the moment the scan runs.
const QDate kDay(2026, 6, 1);
const QDateTime kNow(kDay, QTime(23, 30), QTimeZone::utc());
const QDateTime kModified(kDay, QTime(23, 0), QTimeZone::utc());

const char* const kWords[] = {"the",      "function", "returns",  "value", "when",   "file",    "build",
                              "test",     "error",    "because",  "class", "module", "update",  "config",
                              "parser",   "a",        "of",       "to",    "and",    "handler", "request",
                              "response", "cache",    "usage",    "should", "check", "line",    "output"};

class Generator {
public:
    explicit Generator(quint64 seed) : m_random(seed) {}

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    // Text already escaped for a JSON string: words, line breaks, quotes and some code.
    QByteArray text(int bytes)
    {
        QByteArray out;
        out.reserve(bytes + 16);
        while (out.size() < bytes) {
            const int pick = between(0, 40);
            if (pick == 0)
                out += "\\n";
            else if (pick == 1)
                out += "\\\"quoted\\\" ";
            else if (pick == 2)
                out += "if (x \\u003c 0) { return -1; }\\n";
            else if (pick == 3)
                out += "{\\\"usage\\\": 12, \\\"path\\\": \\\"/src/a.cpp\\\"} ";
            else
                out += QByteArray(kWords[between(0, int(std::size(kWords)) - 1)]) + ' ';
        }
        return out;
    }

    QByteArray id(const char* prefix, int length)
    {
        static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        QByteArray out(prefix);
        for (int i = 0; i < length; ++i)
            out += kAlphabet[between(0, 61)];
        return out;
    }

    QByteArray uuid()
    {
        return id("", 8) + '-' + id("", 4) + '-' + id("", 4) + '-' + id("", 4) + '-' + id("", 12);
    }

private:
    std::mt19937_64 m_random;
};

// As Claude Code writes it: UTC with a "Z".
QByteArray stamp(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

struct Session {
    QByteArray id;
    QByteArray cwd;
    QByteArray lines;
    // The replies it wrote, for resumed copies: their lines in order.
    std::vector<QByteArray> copyable;
};

struct Truth {
    qint64 tokens = 0;
    qint64 replies = 0;
};

// How one generator's logs are shaped. Two shapes with their own seeds stand for two independent
// sources of logs: the scan must keep its budget on both, not only on the one it was tuned on.
struct Shape {
    const char* name;
    quint64 seed;
    // Lines per reply (one per content block); the output count grows from line to line.
    int minLines, maxLines;
    int minReplies, maxReplies;
    double toolChance;
    int minResult, maxResult;
    int minText, maxText;
    // Per reply: the chance that it starts a subagent, and that the subagent's own log is kept.
    double subagentChance, ownLogChance;
    double resumeChance;
    // The pauses between turns and replies, as a share of a person's: a session of many short
    // replies must still end on its day.
    double pace;
};

// "replies" is a log of many short replies (short texts and tool results, few lines each): seven
// times the replies of the others in the same bytes, so what a reply costs shows.
const Shape kShapes[] = {
    {"project", 20260601, 1, 6, 2, 9, 0.75, 500, 40000, 100, 1500, 0.06, 0.7, 0.1, 1.0},
    {"other", 4242, 2, 4, 1, 5, 0.5, 2000, 90000, 800, 9000, 0.12, 0.3, 0.2, 1.0},
    {"replies", 777001, 1, 3, 1, 4, 0.5, 100, 4000, 20, 600, 0.05, 0.5, 0.1, 0.1},
};

QByteArray header(Generator& g, const Session& session, const char* type, bool sidechain = false)
{
    return R"({"parentUuid":")" + g.uuid() + R"(","isSidechain":)" + (sidechain ? "true" : "false")
        + R"(,"userType":"external","cwd":")" + session.cwd + R"(","sessionId":")" + session.id
        + R"(","version":"2.0.14","gitBranch":"main","type":")" + type + '"';
}

// The lines of one reply: a line per content block, each with the usage so far.
QByteArray replyLines(Generator& g, const Shape& shape, const Session& session, const QDateTime& at,
                      const QByteArray& model, bool sidechain, bool& usesTool, QByteArray& toolID, qint64& tokens)
{
    const QByteArray messageID = g.id("msg_01", 22);
    const QByteArray requestID = g.id("req_011C", 20);
    const int input = g.between(3, 40);
    const int cacheCreation = g.chance(0.6) ? g.between(200, 30000) : 0;
    const int cacheRead = g.between(10000, 150000);
    const int output = g.between(20, 3000);
    std::vector<QByteArray> blocks;
    const int count = g.between(shape.minLines, shape.maxLines);
    usesTool = g.chance(shape.toolChance);
    toolID = g.id("toolu_01", 22);
    for (int b = 0; b < count; ++b) {
        if (b == count - 1 && usesTool)
            blocks.push_back(R"({"type":"tool_use","id":")" + toolID
                             + R"(","name":"Edit","input":{"file_path":"/home/me/src/module.cpp","old_string":")"
                             + g.text(g.between(50, 2500)) + R"(","new_string":")" + g.text(g.between(50, 3000))
                             + "\"}}");
        else if (b == 0 && g.chance(0.5))
            blocks.push_back(R"({"type":"thinking","thinking":")" + g.text(g.between(300, 3000)) + R"(","signature":")"
                             + g.id("", 300) + "\"}");
        else
            blocks.push_back(R"({"type":"text","text":")" + g.text(g.between(shape.minText, shape.maxText)) + "\"}");
    }
    QByteArray written;
    for (int b = 0; b < count; ++b) {
        const int shownOutput = b == count - 1 ? output : std::max(1, output * (b + 1) / (count + 1));
        written += header(g, session, "assistant", sidechain) + R"(,"message":{"id":")" + messageID
            + R"(","type":"message","role":"assistant","model":")" + model + R"(","content":[)" + blocks[size_t(b)]
            + R"(],"stop_reason":null,"stop_sequence":null,"usage":{"input_tokens":)" + QByteArray::number(input)
            + R"(,"cache_creation_input_tokens":)" + QByteArray::number(cacheCreation)
            + R"(,"cache_read_input_tokens":)" + QByteArray::number(cacheRead)
            + R"(,"cache_creation":{"ephemeral_5m_input_tokens":)" + QByteArray::number(cacheCreation)
            + R"(,"ephemeral_1h_input_tokens":0},"output_tokens":)" + QByteArray::number(shownOutput)
            + R"(,"service_tier":"standard"}},"requestId":")" + requestID + R"(","uuid":")" + g.uuid()
            + R"(","timestamp":")" + stamp(at.addMSecs(b * 300)) + "\"}\n";
    }
    tokens = qint64(input) + output + cacheCreation;
    return written;
}

QByteArray toolResult(Generator& g, const Shape& shape, const Session& session, const QByteArray& toolID,
                      const QDateTime& at, bool sidechain)
{
    const QByteArray result = g.text(g.between(shape.minResult, shape.maxResult));
    return header(g, session, "user", sidechain) + R"(,"message":{"role":"user","content":[{"tool_use_id":")" + toolID
        + R"(","type":"tool_result","content":")" + result + R"("}]},"uuid":")" + g.uuid() + R"(","timestamp":")"
        + stamp(at) + R"(","toolUseResult":{"stdout":")" + result + R"(","stderr":"","interrupted":false}})" "\n";
}

// One conversation from `start` until it has about `bytes` bytes; returns when it ended. Some
// replies start a subagent: each of its lines is repeated in a progress line of this log, and
// its own log is written below the session's folder, or lost.
QDateTime converse(Generator& g, const Shape& shape, Session& session, QDateTime at, qint64 bytes, bool counted,
                   Truth& truth, const QString& folder, int& files, qint64& written)
{
    const QByteArray model = g.chance(0.7) ? "claude-sonnet-4-5-20250929" : "claude-opus-4-1-20250805";
    while (session.lines.size() < bytes) {
        at = at.addMSecs(qint64(g.between(2000, 40000) * shape.pace));
        session.lines += header(g, session, "user") + R"(,"message":{"role":"user","content":")"
            + g.text(g.between(40, 600)) + R"("},"uuid":")" + g.uuid() + R"(","timestamp":")" + stamp(at) + "\"}\n";
        const int replies = g.between(shape.minReplies, shape.maxReplies);
        for (int r = 0; r < replies; ++r) {
            at = at.addMSecs(qint64(g.between(1500, 20000) * shape.pace));
            bool usesTool = false;
            QByteArray toolID;
            qint64 tokens = 0;
            const QByteArray lines = replyLines(g, shape, session, at, model, false, usesTool, toolID, tokens);
            session.lines += lines;
            session.copyable.push_back(lines);
            if (counted) {
                truth.tokens += tokens;
                ++truth.replies;
            }
            if (usesTool && g.chance(shape.subagentChance)) {
                Session agent{session.id, session.cwd, {}, {}};
                const int agentReplies = g.between(2, 10);
                QDateTime when = at;
                for (int a = 0; a < agentReplies; ++a) {
                    when = when.addMSecs(qint64(g.between(1500, 15000) * shape.pace));
                    bool agentTool = false;
                    QByteArray agentToolID;
                    qint64 agentTokens = 0;
                    const QByteArray agentLines =
                        replyLines(g, shape, agent, when, model, true, agentTool, agentToolID, agentTokens);
                    agent.lines += agentLines;
                    for (const QByteArray& line : agentLines.split('\n')) {
                        if (line.isEmpty())
                            continue;
                        session.lines += header(g, session, "progress") + R"(,"parentToolUseID":")" + toolID
                            + R"(","toolUseID":"agent_msg_)" + g.id("", 20)
                            + R"(","data":{"type":"agent_progress","agentId":"a1","prompt":"look into it","message":)"
                            + line + R"(,"normalizedMessages":[]},"timestamp":")" + stamp(when.addMSecs(400))
                            + "\"}\n";
                    }
                    if (counted) {
                        truth.tokens += agentTokens;
                        ++truth.replies;
                    }
                    if (agentTool)
                        agent.lines += toolResult(g, shape, agent, agentToolID, when.addMSecs(900), true);
                }
                if (g.chance(shape.ownLogChance)) {
                    const QString path = folder + QString::fromLatin1(session.id) + QStringLiteral("/subagents/agent-")
                        + QString::fromLatin1(g.id("", 8)) + QStringLiteral(".jsonl");
                    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
                    QFile file(path);
                    if (file.open(QIODevice::WriteOnly) && file.write(agent.lines) == agent.lines.size()) {
                        file.setFileTime(kModified, QFileDevice::FileModificationTime);
                        written += agent.lines.size();
                        ++files;
                    }
                }
                at = when;
            }
            if (usesTool)
                session.lines += toolResult(g, shape, session, toolID, at.addMSecs(1200), false);
        }
        if (g.chance(0.05))
            session.lines += R"({"type":"summary","summary":")" + g.text(60) + R"(","leafUuid":")" + g.uuid() + "\"}\n";
    }
    return at;
}

bool writeLog(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    return file.setFileTime(kModified, QFileDevice::FileModificationTime);
}

int generate(const QString& home, qint64 megabytes, const Shape& shape)
{
    Generator g(shape.seed);
    const qint64 target = megabytes << 20;
    qint64 written = 0;
    Truth truth;
    int files = 0;
    std::vector<Session> earlier;
    const QString projects = home + QStringLiteral("/.claude/projects/");
    while (written < target) {
        const QByteArray project = "-home-me-src-project" + QByteArray::number(g.between(1, 12));
        Session session{QByteArray(g.uuid()), "/home/me/src/" + project, {}, {}};
        // Some sessions ran yesterday evening: not today's.
        const bool yesterday = g.chance(0.03);
        const QDateTime start = yesterday ? QDateTime(kDay.addDays(-1), QTime(g.between(18, 20), g.between(0, 59)), QTimeZone::utc())
                                          : QDateTime(kDay, QTime(g.between(0, 20), g.between(0, 59)), QTimeZone::utc());
        // A resumed session starts with the lines of an earlier one; they count once.
        if (!earlier.empty() && g.chance(shape.resumeChance)) {
            const Session& from = earlier.at(size_t(g.between(0, int(earlier.size()) - 1)));
            for (const QByteArray& reply : from.copyable)
                session.lines += reply;
        }
        const qint64 bytes = qint64(g.between(2, 16)) << 20;
        const QString folder = projects + QString::fromLatin1(project) + QLatin1Char('/');
        converse(g, shape, session, start, session.lines.size() + bytes, !yesterday, truth, folder, files, written);
        if (!writeLog(folder + QString::fromLatin1(session.id) + QStringLiteral(".jsonl"), session.lines))
            return 1;
        written += session.lines.size();
        ++files;
        session.lines.clear();
        earlier.push_back(std::move(session));
    }
    std::printf("%s shape: wrote %d logs, %.1f MB; %s: %lld tokens in %lld replies\n", shape.name, files,
                double(written) / (1 << 20), qPrintable(kDay.toString(Qt::ISODate)),
                static_cast<long long>(truth.tokens), static_cast<long long>(truth.replies));
    return 0;
}

double cpuSeconds(const rusage& usage);

// One scan; prints its totals and the CPU seconds of the scan itself (all its threads), without
// the process's start, which the application pays once and not per scan.
int scan(const QString& home)
{
    rusage before {};
    ::getrusage(RUSAGE_SELF, &before);
    ClaudeUsageScanner scanner;
    const ClaudeUsageSnapshot snapshot = scanner.snapshot(AgentHome(home), kNow, QTimeZone::utc());
    rusage after {};
    ::getrusage(RUSAGE_SELF, &after);
    std::printf("%lld %lld %.4f\n", static_cast<long long>(snapshot.today.tokens),
                static_cast<long long>(snapshot.today.replies), cpuSeconds(after) - cpuSeconds(before));
    return 0;
}

// The floor a scan is held to: the same logs listed the same way, read in the scanner's reads on
// as many threads as it takes for them (or on `threads` when given), every line end found, nothing
// decoded or counted. Prints the lines, the bytes and the CPU seconds of it all, without the
// process's start.
int bareRead(const QString& home, int forcedThreads)
{
    rusage before {};
    ::getrusage(RUSAGE_SELF, &before);
    LogFolderTree tree(LogFolderTree::Shape::recursive);
    const QList<LogFile> logs = tree.logs(distinctFolders(AgentHome(home).claudeProjectFolders()),
                                          kNow.addDays(-1), FolderChanges::all());
    qint64 total = 0;
    for (const LogFile& log : logs)
        total += log.size;
    const int threads = forcedThreads > 0 ? forcedThreads
        : total > ClaudeUsageScanner::defaultParallelBytes
        ? int(std::min<qsizetype>(logs.size(), std::clamp(QThread::idealThreadCount(), 1, 3)))
        : 1;
    std::atomic<qsizetype> next = 0;
    std::atomic<qint64> lines = 0;
    std::atomic<qint64> bytes = 0;
    const auto work = [&] {
        const qint64 chunk = ClaudeUsageScanner::defaultReadBytes;
        const std::unique_ptr<char[]> buffer(new char[size_t(chunk)]);
        qint64 ownLines = 0;
        qint64 ownBytes = 0;
        for (qsizetype i = next++; i < logs.size(); i = next++) {
            const LogReader file(logs.at(i).url);
            for (qint64 at = 0; file.isOpen() && at < file.size();) {
                const qint64 got = file.read(buffer.get(), at, std::min(chunk, file.size() - at));
                if (got <= 0)
                    break;
                at += got;
                ownBytes += got;
                const char* const end = buffer.get() + got;
                for (const char* p = buffer.get(); (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))));
                     ++p)
                    ++ownLines;
            }
        }
        lines += ownLines;
        bytes += ownBytes;
    };
    std::vector<std::thread> running;
    for (int i = 1; i < threads; ++i)
        running.emplace_back(work);
    work();
    for (std::thread& thread : running)
        thread.join();
    rusage after {};
    ::getrusage(RUSAGE_SELF, &after);
    std::printf("%lld %lld %.4f\n", static_cast<long long>(lines.load()), static_cast<long long>(bytes.load()),
                cpuSeconds(after) - cpuSeconds(before));
    return 0;
}

struct Run {
    double wall = 0;
    double cpu = 0;
    QByteArray output;
    int status = -1;
};

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

double cpuSeconds(const rusage& usage)
{
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs `arguments` with `environment`; its standard output, wall time and CPU time (user + system,
// its threads and its own children included).
Run runChild(const std::vector<QByteArray>& arguments, const std::vector<QByteArray>& environment)
{
    Run run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const QByteArray& entry : environment)
        envp.push_back(const_cast<char*>(entry.constData()));
    envp.push_back(nullptr);

    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return run;
    }
    char buffer[65536];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, got);
    ::close(pipeFds[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.cpu = cpuSeconds(usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Today's input + output + cache-creation tokens from the peer's daily report.
std::optional<qint64> peerTokens(const QByteArray& output)
{
    const QJsonArray days = QJsonDocument::fromJson(output).object().value(QLatin1String("daily")).toArray();
    for (const QJsonValue& day : days) {
        const QJsonObject row = day.toObject();
        if (row.value(QLatin1String("date")).toString() == kDay.toString(Qt::ISODate))
            return qint64(row.value(QLatin1String("inputTokens")).toDouble())
                + qint64(row.value(QLatin1String("outputTokens")).toDouble())
                + qint64(row.value(QLatin1String("cacheCreationTokens")).toDouble());
    }
    return days.isEmpty() && !output.contains("\"daily\"") ? std::nullopt : std::optional<qint64>(0);
}

// Both tools in `runs` pairs of processes, one after the other (which goes first alternates), on
// the cores the bench was started on: the two sides of a pair meet the same load, so the budget is
// on the median of the pairs' ratios, which a load that comes and goes between pairs leaves alone.
// Every run's totals are checked, not one.
int compare(const QString& self, const QString& home, const QString& peer, int runs)
{
    // Both tools see only the benchmark's home: no real logs or settings come in.
    const QByteArray homeBytes = QFile::encodeName(home);
    const std::vector<QByteArray> environment{"HOME=" + homeBytes, "XDG_CONFIG_HOME=" + homeBytes + "/.config",
                                              "TZ=UTC", "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "NO_COLOR=1"};
    const QByteArray day = kDay.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const std::vector<QByteArray> ourCommand{QFile::encodeName(self), "scan", homeBytes};
    const std::vector<QByteArray> readCommand{QFile::encodeName(self), "read", homeBytes};
    const std::vector<QByteArray> oneThreadReadCommand{QFile::encodeName(self), "read", homeBytes, "1"};
    const std::vector<QByteArray> peerCommand{QFile::encodeName(peer), "claude", "daily", "--json", "--offline",
                                              "--timezone", "UTC", "--since", day, "--until", day};
    std::vector<double> ourCpu, ourWall, scanCpu, peerCpu, peerWall, cpuRatios, scanRatios, wallRatios;
    std::vector<double> readCpu, floorRatios, processFloorRatios, oneThreadRatios;
    std::optional<qint64> ourTokens, theirTokens;
    QByteArray ourReplies;
    bool same = true;
    for (int i = 0; i < runs; ++i) {
        Run us, them, floor;
        if (i % 2 == 0 || peer.isEmpty()) {
            us = runChild(ourCommand, environment);
            floor = runChild(readCommand, environment);
            if (!peer.isEmpty())
                them = runChild(peerCommand, environment);
        } else {
            if (!peer.isEmpty())
                them = runChild(peerCommand, environment);
            floor = runChild(readCommand, environment);
            us = runChild(ourCommand, environment);
        }
        const Run oneThread = runChild(oneThreadReadCommand, environment);
        const QList<QByteArray> read = floor.output.trimmed().split(' ');
        const QList<QByteArray> readAlone = oneThread.output.trimmed().split(' ');
        if (floor.status != 0 || read.size() != 3 || oneThread.status != 0 || readAlone.size() != 3) {
            std::fprintf(stderr, "the bare read failed\n");
            return 1;
        }
        const QList<QByteArray> fields = us.output.trimmed().split(' ');
        if (us.status != 0 || fields.size() != 3) {
            std::fprintf(stderr, "scan failed\n");
            return 1;
        }
        const qint64 tokens = fields.at(0).toLongLong();
        same = same && (!ourTokens || *ourTokens == tokens);
        ourTokens = tokens;
        ourReplies = fields.at(1);
        ourCpu.push_back(us.cpu);
        ourWall.push_back(us.wall);
        scanCpu.push_back(fields.at(2).toDouble());
        readCpu.push_back(read.at(2).toDouble());
        floorRatios.push_back(scanCpu.back() / std::max(readCpu.back(), 1e-4));
        processFloorRatios.push_back(us.cpu / std::max(floor.cpu, 1e-3));
        oneThreadRatios.push_back(scanCpu.back() / std::max(readAlone.at(2).toDouble(), 1e-4));
        if (peer.isEmpty())
            continue;
        const std::optional<qint64> reported = peerTokens(them.output);
        if (them.status != 0 || !reported) {
            std::fprintf(stderr, "ccusage failed (status %d): %s\n", them.status, them.output.left(400).constData());
            return 1;
        }
        same = same && *reported == tokens;
        theirTokens = reported;
        peerCpu.push_back(them.cpu);
        peerWall.push_back(them.wall);
        cpuRatios.push_back(us.cpu / std::max(them.cpu, 1e-3));
        scanRatios.push_back(scanCpu.back() / std::max(them.cpu, 1e-3));
        wallRatios.push_back(us.wall / std::max(them.wall, 1e-3));
    }

    std::printf("%-10s %12s %10s %10s %10s %12s\n", "", "tokens", "replies", "CPU s", "wall s", "scan CPU s");
    std::printf("%-10s %12lld %10s %10.3f %10.3f %12.3f\n", "Quorvelle", static_cast<long long>(*ourTokens),
                ourReplies.constData(), medianOf(ourCpu), medianOf(ourWall), medianOf(scanCpu));
    const double floorRatio = medianOf(floorRatios);
    std::printf("the floor, a bare read of the same bytes finding every line end (the same reads on the same "
                "threads): %.3f s of CPU; the scan %.2fx of it, the median of the runs' ratios (budget 1.5x: %s); "
                "whole processes %.2fx\n",
                medianOf(readCpu), floorRatio, floorRatio <= 1.5 ? "met" : "MISSED", medianOf(processFloorRatios));
    // Reading threads that only copy compete for the memory more than a scan's do: the same read on
    // one thread shows what copying alone costs where nothing competes.
    std::printf("the same bare read on one thread: the scan %.2fx of it\n", medianOf(oneThreadRatios));
    // A missed budget fails the run as differing totals do (those with status 2), once every
    // figure is printed.
    const bool floorMet = floorRatio <= 1.5;
    if (peer.isEmpty()) {
        std::printf("ccusage not found (set CCUSAGE or put it on PATH): comparison skipped\n");
        return !same ? 2 : floorMet ? 0 : 1;
    }
    std::printf("%-10s %12lld %10s %10.3f %10.3f\n", "ccusage", static_cast<long long>(*theirTokens), "-",
                medianOf(peerCpu), medianOf(peerWall));
    const double cpuRatio = medianOf(cpuRatios);
    const double wallRatio = medianOf(wallRatios);
    std::printf("%d pairs; totals %s in every run; CPU %.3fx ccusage's, the median of the pairs' ratios (budget "
                "0.15x: %s; the scan alone %.3fx); wall %.2fx (budget 1x: %s)\n",
                runs, same ? "equal" : "DIFFER", cpuRatio, cpuRatio <= 0.15 ? "met" : "MISSED",
                medianOf(scanRatios), wallRatio, wallRatio <= 1.0 ? "met" : "MISSED");
    return !same ? 2 : floorMet && cpuRatio <= 0.15 && wallRatio <= 1.0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString command = arguments.value(1);
    const QString home = arguments.value(2);
    if (command == QLatin1String("generate") && !home.isEmpty()) {
        const QString shapeName = arguments.value(4, QStringLiteral("project"));
        for (const Shape& shape : kShapes) {
            if (shapeName == QLatin1String(shape.name))
                return generate(home, arguments.value(3, QStringLiteral("1024")).toLongLong(), shape);
        }
    }
    if (command == QLatin1String("scan") && !home.isEmpty())
        return scan(home);
    if (command == QLatin1String("read") && !home.isEmpty())
        return bareRead(home, arguments.value(3, QStringLiteral("0")).toInt());
    if (command == QLatin1String("compare") && !home.isEmpty())
        return compare(QCoreApplication::applicationFilePath(), home, arguments.value(3),
                       std::max(1, arguments.value(4, QStringLiteral("7")).toInt()));
    std::fprintf(stderr,
                 "usage: %s generate <home> [megabytes] [project|other|replies] | scan <home> | read <home> [threads] | compare <home> "
                 "[ccusage] [runs]\n",
                 argv[0]);
    return 64;
}
