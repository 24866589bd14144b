// The text tools on a 10 MB text, against the command-line tools that do the same job.
//
//   bench_text_tools generate <folder> [megabytes]   writes text.txt, data.json and text.b64
//   bench_text_tools <tool> <file>                    runs one tool on the file, the result on
//                                                     standard output, the tool's own time on
//                                                     standard error
//   bench_text_tools compare <folder> [runs]          each tool beside its peer, as processes
//
// Tools: json-pretty, json-compact, base64-encode, base64-decode, sha256, md5, counts. Each run
// reads the file and decodes it as UTF-8 first, as the tile gets its text, and writes its result
// as UTF-8, like its peer. bench/text-tools.sh drives this and times both sides as processes.
#include <PellandrineCore/tools/Base64Tool.h>
#include <PellandrineCore/tools/HashTool.h>
#include <PellandrineCore/tools/JSONTool.h>
#include <PellandrineCore/tools/TextStats.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <time.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace pellandrine;

namespace {

const char* const kTextToolsWords[] = {
    "the",    "function", "returns", "value", "when",  "file",  "build",   "test",       "error",
    "because", "class",   "module",  "update", "caf\xC3\xA9", "na\xC3\xAFve", "\xE6\x9D\xB1\xE4\xBA\xAC",
    "parser", "a",        "of",      "to",    "and",   "3.14",  "it's",    "\xF0\x9F\x91\x8B", "request",
    "r\xC3\xA9sum\xC3\xA9", "cache", "\xD0\xBC\xD0\xB8\xD1\x80", "line", "output",
};

class TextToolsGenerator {
public:
    explicit TextToolsGenerator(quint64 seed) : m_random(seed) {}

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // Prose: words, commas and full stops, a line break every 8 to 16 words, some CRLF lines.
    QByteArray text(qint64 bytes)
    {
        QByteArray out;
        out.reserve(bytes + 64);
        int wordsOnLine = 0;
        int lineLength = between(8, 16);
        while (out.size() < bytes) {
            out += kTextToolsWords[between(0, int(std::size(kTextToolsWords)) - 1)];
            if (++wordsOnLine == lineLength) {
                out += between(0, 9) == 0 ? ".\r\n" : ".\n";
                wordsOnLine = 0;
                lineLength = between(8, 16);
            } else {
                out += between(0, 6) == 0 ? ", " : " ";
            }
        }
        return out;
    }

    // An array of records such as an API answers with: numbers, strings with escapes, nesting.
    QByteArray json(qint64 bytes)
    {
        QByteArray out = "[";
        out.reserve(bytes + 512);
        for (int id = 0; out.size() < bytes; ++id) {
            if (id > 0)
                out += ',';
            out += "{\"id\":" + QByteArray::number(id) + ",\"name\":\"item \\\"" + QByteArray::number(id)
                + "\\\" caf\xC3\xA9\",\"score\":" + QByteArray::number(between(0, 100000) / 7.0, 'g', 9)
                + ",\"active\":" + (id % 3 ? "true" : "false") + ",\"tags\":[\"a\",\"b,c\",\"d:e\"],"
                + "\"owner\":{\"login\":\"user" + QByteArray::number(between(1, 999))
                + "\",\"site\":\"https:\\/\\/example.com\\/u\",\"empty\":{},\"list\":[]},\"note\":null}";
        }
        out += ']';
        return out;
    }

private:
    std::mt19937_64 m_random;
};

bool textToolsWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

int textToolsGenerate(const QString& folder, qint64 megabytes)
{
    QDir().mkpath(folder);
    TextToolsGenerator generator(20260601);
    const qint64 bytes = megabytes * 1000 * 1000;
    const QByteArray text = generator.text(bytes);
    const QByteArray json = generator.json(bytes);
    const QDir dir(folder);
    if (!textToolsWrite(dir.filePath(QStringLiteral("text.txt")), text)
        || !textToolsWrite(dir.filePath(QStringLiteral("data.json")), json)
        || !textToolsWrite(dir.filePath(QStringLiteral("text.b64")), text.toBase64())) {
        std::fprintf(stderr, "cannot write into %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}

void textToolsOutput(const QString& result)
{
    const QByteArray bytes = result.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

// One tool on the text; nothing when it has no result (or there is no such tool).
std::optional<QString> textToolsRun(const QByteArray& tool, const QString& text)
{
    if (tool == "json-pretty" || tool == "json-compact")
        return JSONTool::format(text, tool == "json-pretty", QStringLiteral("  "));
    if (tool == "base64-encode")
        return Base64Tool::encode(text);
    if (tool == "base64-decode")
        return Base64Tool::decode(text);
    if (tool == "sha256")
        return HashTool::sha256(text);
    if (tool == "md5")
        return HashTool::md5(text);
    if (tool == "counts") {
        const TextStats stats(text);
        return QStringLiteral("%1 lines %2 words %3 characters").arg(stats.lines).arg(stats.words).arg(stats.characters);
    }
    return std::nullopt;
}

double textToolsThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The median CPU time of the tool alone, on text already decoded, as the tile holds it.
double textToolsInProcess(const QByteArray& tool, const QString& path, int runs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(file.readAll());
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = textToolsThreadSeconds();
        const auto result = textToolsRun(tool, text);
        times.push_back(textToolsThreadSeconds() - start);
        if (!result)
            return -1;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct TextToolsRun {
    double wall = 0; // seconds
    double cpu = 0;  // user and system seconds
    int status = -1;
};

double textToolsSeconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// One process, its output to /dev/null; the wall time and the CPU time the kernel counted for it.
TextToolsRun textToolsSpawn(const std::vector<QByteArray>& arguments)
{
    TextToolsRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.cpu = textToolsSeconds(usage.ru_utime) + textToolsSeconds(usage.ru_stime);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Medians of wall and CPU time, each taken on its own.
TextToolsRun textToolsMedian(const std::vector<QByteArray>& arguments, int runs)
{
    std::vector<double> walls;
    std::vector<double> cpus;
    TextToolsRun last;
    for (int i = 0; i < runs; ++i) {
        last = textToolsSpawn(arguments);
        walls.push_back(last.wall);
        cpus.push_back(last.cpu);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[walls.size() / 2], cpus[cpus.size() / 2], last.status};
}

// Each tool beside its peer. "tool" is our function alone on text already decoded (the tile holds
// the clipboard's text); "ours" is a whole process that also reads the file and decodes its UTF-8
// into the toolkit's UTF-16 and back, which its byte-oriented peer never does. The verdict is on
// the tool's CPU time against the peer process's, CPU time because a busy machine stretches wall
// time unevenly; all are shown.
int textToolsCompare(const QByteArray& self, const QString& folder, int runs)
{
    const QByteArray text = QDir(folder).filePath(QStringLiteral("text.txt")).toLocal8Bit();
    const QByteArray json = QDir(folder).filePath(QStringLiteral("data.json")).toLocal8Bit();
    const QByteArray base64 = QDir(folder).filePath(QStringLiteral("text.b64")).toLocal8Bit();
    struct Pair {
        const char* tool;
        QByteArray file;
        std::vector<QByteArray> peer;
    };
    const Pair pairs[] = {
        {"json-pretty", json, {"jq", ".", json}},
        {"json-compact", json, {"jq", "-c", ".", json}},
        {"base64-encode", text, {"base64", "-w0", text}},
        {"base64-decode", base64, {"base64", "-d", base64}},
        {"sha256", text, {"sha256sum", text}},
        {"md5", text, {"md5sum", text}},
        {"counts", text, {"wc", "-l", "-w", "-m", text}},
    };
    std::printf("%-14s %9s %9s %6s | %9s %6s | %9s %9s  %s\n", "tool", "tool cpu", "peer cpu", "ratio", "ours cpu",
                "ratio", "ours wall", "peer wall", "peer");
    int failed = 0;
    for (const Pair& pair : pairs) {
        const TextToolsRun ours = textToolsMedian({self, pair.tool, pair.file}, runs);
        const TextToolsRun peer = textToolsMedian(pair.peer, runs);
        QByteArray peerLine;
        for (const QByteArray& argument : pair.peer)
            peerLine += (peerLine.isEmpty() ? "" : " ") + argument.mid(argument.lastIndexOf('/') + 1);
        const double alone = textToolsInProcess(pair.tool, QString::fromLocal8Bit(pair.file), runs);
        const double ratio = alone / std::max(peer.cpu, 1e-3);
        const double processRatio = ours.cpu / std::max(peer.cpu, 1e-3);
        const bool broken = alone < 0 || ours.status != 0 || peer.status != 0;
        const bool over = ratio > 2.0;
        failed |= broken || over ? 1 : 0;
        std::printf("%-14s %7.0fms %7.0fms %6.2f | %7.0fms %6.2f | %7.0fms %7.0fms  %s%s\n", pair.tool, alone * 1e3,
                    peer.cpu * 1e3, ratio, ours.cpu * 1e3, processRatio, ours.wall * 1e3, peer.wall * 1e3,
                    peerLine.constData(), broken ? "  FAILED" : over ? "  OVER BUDGET" : "");
    }
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "compare") == 0)
        return textToolsCompare(argv[0], QString::fromLocal8Bit(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 5);
    if (argc >= 3 && std::strcmp(argv[1], "generate") == 0)
        return textToolsGenerate(QString::fromLocal8Bit(argv[2]), argc >= 4 ? std::atoll(argv[3]) : 10);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s generate <folder> [megabytes] | compare <folder> [runs] | <tool> <file>\n", argv[0]);
        return 2;
    }
    const QByteArray tool = argv[1];
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());

    const auto start = std::chrono::steady_clock::now();
    const auto result = textToolsRun(tool, text);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!result) {
        std::fprintf(stderr, "%s: no result\n", tool.constData());
        return 1;
    }
    textToolsOutput(*result);
    std::fprintf(stderr, "%.1f\n", milliseconds);
    return 0;
}
