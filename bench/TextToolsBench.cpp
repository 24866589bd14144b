// The text tools on a 10 MB text, each against the command-line tool that does the same job, as
// processes.
//
//   bench_text_tools generate <folder> [megabytes]   writes text.txt, data.json and text.b64
//   bench_text_tools <tool> <file>                    one process as the tile works: reads the file,
//                                                     decodes its UTF-8 as the clip's text, runs the
//                                                     tool once (a first call), writes the result as
//                                                     UTF-8 to standard output and the tool's own CPU
//                                                     milliseconds to standard error
//   bench_text_tools compare <folder> [runs]          each tool beside its peer, in pairs of processes
//
// Tools: json-pretty, json-compact, base64-encode, base64-decode, sha256, md5, counts, upper.
// bench/text-tools.sh drives this on pinned cores, on the generator's texts and on texts made of
// files the system already has.
#include <PellandrineCore/tools/Base64Tool.h>
#include <PellandrineCore/tools/HashTool.h>
#include <PellandrineCore/tools/JSONTool.h>
#include <PellandrineCore/tools/LargeBuffer.h>
#include <PellandrineCore/tools/StrictUtf8.h>
#include <PellandrineCore/tools/TextCase.h>
#include <PellandrineCore/tools/TextStats.h>
#include <PellandrineCore/tools/TextToolOutcome.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringEncoder>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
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

// The whole file, or nothing.
std::optional<QByteArray> textToolsRead(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) == 0) {
        QByteArray all = LargeBuffer::bytes(qsizetype(info.st_size));
        qsizetype filled = 0;
        for (ssize_t got = 0; filled < all.size(); filled += got) {
            got = ::read(fd, all.data() + filled, size_t(all.size() - filled));
            if (got <= 0)
                break;
        }
        if (filled == all.size())
            bytes = std::move(all);
    }
    ::close(fd);
    return bytes;
}

// The result as UTF-8, a slice at a time, and a line feed: what the peers write.
void textToolsOutput(const QString& result)
{
    constexpr qsizetype kSlice = 64 * 1024;
    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray buffer(encoder.requiredSpace(kSlice), Qt::Uninitialized);
    const QStringView all(result);
    for (qsizetype start = 0; start < all.size();) {
        const qsizetype length = std::min(kSlice, all.size() - start);
        char* end = encoder.appendToBuffer(buffer.data(), all.sliced(start, length));
        std::fwrite(buffer.constData(), 1, size_t(end - buffer.constData()), stdout);
        start += length;
    }
    std::fputc('\n', stdout);
}

// One tool on the text, as the tile gets it; nothing when it has no result (or there is no such tool).
std::optional<TextToolResult> textToolsRun(const QByteArray& tool, const QString& text)
{
    if (tool == "json-pretty" || tool == "json-compact")
        return JSONTool::format(text, tool == "json-pretty", QStringLiteral("  "));
    if (tool == "base64-encode")
        return TextToolResult::fromAscii(Base64Tool::encodeAscii(text));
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
    if (tool == "upper")
        return TextCases::apply(TextCase::upper, text);
    return std::nullopt;
}

double textToolsThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One process as the tile works, first call included.
int textToolsOnce(const QByteArray& tool, const char* path)
{
    const std::optional<QByteArray> bytes = textToolsRead(path);
    if (!bytes) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    // The clip's text, as the clipboard gives it to the tile.
    std::optional<QString> decoded = StrictUtf8::decode(*bytes);
    const QString text = decoded ? *std::move(decoded) : QString::fromUtf8(*bytes);
    const double start = textToolsThreadSeconds();
    const std::optional<TextToolResult> result = textToolsRun(tool, text);
    const double seconds = textToolsThreadSeconds() - start;
    if (!result) {
        std::fprintf(stderr, "%s: no result\n", tool.constData());
        return 1;
    }
    if (result->isAscii()) {
        std::fwrite(result->ascii().constData(), 1, size_t(result->ascii().size()), stdout);
        std::fputc('\n', stdout);
    } else {
        textToolsOutput(result->text());
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%.2f\n", seconds * 1e3);
    return 0;
}

struct TextToolsRun {
    double wall = 0; // seconds
    double cpu = 0;  // user and system seconds
    double tool = -1; // the tool's own CPU seconds, as the process reported them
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
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, report[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(report[1]);
    QByteArray said;
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, got);
    }
    ::close(report[0]);
    if (spawned != 0)
        return run;
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.cpu = textToolsSeconds(usage.ru_utime) + textToolsSeconds(usage.ru_stime);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    bool number = false;
    const double milliseconds = said.trimmed().toDouble(&number);
    if (number)
        run.tool = milliseconds / 1e3;
    return run;
}

double textToolsMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each tool beside its peer: `runs` pairs of processes, each pair the two sides one after the
// other on the same bytes (which goes first alternates) on the cores the bench was started on, so
// both meet the same load. Each of our processes reads the file, decodes it into the clip's text as
// the tile receives it, runs the tool once and writes the result's UTF-8; it reports the CPU time
// of the tool itself, from the clip's text to the result, its first call. The budget is on that
// against the peer's whole process (its reading and writing included), in CPU time, user and
// system: CPU rather than wall time because a busy machine stretches wall time unevenly. The
// verdict is on the median of the pairs' ratios: a load that comes and goes between pairs moves
// both sides of a pair alike, where a ratio of two medians can take them from different pairs.
// The medians of both sides, our whole process, and both wall times are shown beside it.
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
        {"upper", text, {"sed", "s/.*/\\U&/", text}},
    };
    std::printf("%-14s %9s %9s %6s | %9s %6s | %9s %9s  %s\n", "tool", "tool cpu", "peer cpu", "ratio", "ours cpu",
                "ratio", "ours wall", "peer wall", "peer");
    int failed = 0;
    for (const Pair& pair : pairs) {
        std::vector<double> ourCpu, peerCpu, ourWall, peerWall, tool, ratios, wholeRatios;
        bool broken = false;
        for (int i = 0; i < runs; ++i) {
            TextToolsRun ours, peer;
            if (i % 2 == 0) {
                ours = textToolsSpawn({self, pair.tool, pair.file});
                peer = textToolsSpawn(pair.peer);
            } else {
                peer = textToolsSpawn(pair.peer);
                ours = textToolsSpawn({self, pair.tool, pair.file});
            }
            broken |= ours.status != 0 || peer.status != 0 || ours.tool < 0;
            ourCpu.push_back(ours.cpu);
            peerCpu.push_back(peer.cpu);
            ourWall.push_back(ours.wall);
            peerWall.push_back(peer.wall);
            tool.push_back(ours.tool);
            ratios.push_back(ours.tool / std::max(peer.cpu, 1e-3));
            wholeRatios.push_back(ours.cpu / std::max(peer.cpu, 1e-3));
        }
        QByteArray peerLine;
        for (const QByteArray& argument : pair.peer)
            peerLine += (peerLine.isEmpty() ? "" : " ")
                + (argument.startsWith('/') ? argument.mid(argument.lastIndexOf('/') + 1) : argument);
        const double alone = textToolsMedian(tool);
        const double ours = textToolsMedian(ourCpu);
        const double peer = textToolsMedian(peerCpu);
        const double ratio = textToolsMedian(ratios);
        const bool over = ratio > 2.0;
        failed |= broken || over ? 1 : 0;
        std::printf("%-14s %7.1fms %7.1fms %6.2f | %7.1fms %6.2f | %7.1fms %7.1fms  %s%s\n", pair.tool, alone * 1e3,
                    peer * 1e3, ratio, ours * 1e3, textToolsMedian(wholeRatios), textToolsMedian(ourWall) * 1e3,
                    textToolsMedian(peerWall) * 1e3, peerLine.constData(),
                    broken ? "  FAILED" : over ? "  OVER BUDGET" : "");
    }
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "compare") == 0)
        return textToolsCompare(argv[0], QString::fromLocal8Bit(argv[2]), argc >= 4 ? std::max(1, std::atoi(argv[3])) : 7);
    if (argc >= 3 && std::strcmp(argv[1], "generate") == 0)
        return textToolsGenerate(QString::fromLocal8Bit(argv[2]), argc >= 4 ? std::atoll(argv[3]) : 10);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s generate <folder> [megabytes] | compare <folder> [runs] | <tool> <file>\n", argv[0]);
        return 2;
    }
    return textToolsOnce(argv[1], argv[2]);
}
