// Disk Doctor's scan and duplicate search on generated trees, beside du, find and jdupes.
//
//   bench_disk_scan generate <folder> million|source|skewed|mixed|dups   writes one tree
//   bench_disk_scan scan <folder>          one scan as Disk Doctor runs it (1 MB folding), then
//                                          the analysis of its tree; prints files, bytes, times,
//                                          peak memory
//   bench_disk_scan dups <folder>          the duplicate search over the tree's files of 100 MB
//                                          or more; prints the sets and the bytes it read
// bench/disk-scan.sh drives this.
#include <PellandrineCore/disk/DiskAnalyzer.h>
#include <PellandrineCore/disk/DiskScanner.h>
#include <PellandrineCore/disk/DuplicateFinder.h>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pellandrine;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void makeFile(const QByteArray& path, int bytes, char fill = 'x')
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(path.constData());
        std::exit(1);
    }
    if (bytes > 0) {
        const QByteArray data(bytes, fill);
        if (::write(fd, data.constData(), size_t(bytes)) != bytes)
            std::exit(1);
    }
    ::close(fd);
}

void makeFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0755) != 0 && errno != EEXIST) {
        std::perror(path.constData());
        std::exit(1);
    }
}

// Files mostly empty (an inode, no blocks) and one in eight with a few bytes (one block), so a
// million files fit in a few hundred megabytes.
int fileBytes(std::mt19937& random)
{
    return random() % 8 == 0 ? int(random() % 3000) + 1 : 0;
}

// 1,000,000 files: 10 top folders, 100 folders in each, 1,000 files in each of those.
void generateMillion(const QByteArray& root, std::mt19937& random)
{
    for (int a = 0; a < 10; ++a) {
        const QByteArray top = root + "/top" + QByteArray::number(a);
        makeFolder(top);
        for (int b = 0; b < 100; ++b) {
            const QByteArray folder = top + "/f" + QByteArray::number(b);
            makeFolder(folder);
            for (int c = 0; c < 1000; ++c)
                makeFile(folder + "/file" + QByteArray::number(c), fileBytes(random));
        }
    }
}

// 40 projects, each with sources and a node_modules of 300 packages nested up to four deep.
void generateSource(const QByteArray& root, std::mt19937& random)
{
    for (int p = 0; p < 40; ++p) {
        const QByteArray project = root + "/project" + QByteArray::number(p);
        makeFolder(project);
        makeFile(project + "/package.json", 200);
        makeFolder(project + "/src");
        for (int s = 0; s < 200; ++s)
            makeFile(project + "/src/module" + QByteArray::number(s) + ".js", 2000);
        QByteArray modules = project + "/node_modules";
        makeFolder(modules);
        for (int m = 0; m < 300; ++m) {
            QByteArray package = modules + "/pkg" + QByteArray::number(m);
            makeFolder(package);
            for (int depth = 0; depth < int(m % 4); ++depth) {
                package += "/node_modules/dep";
                makeFolder(package.left(package.lastIndexOf('/')));
                makeFolder(package);
            }
            for (int f = 0; f < 20; ++f)
                makeFile(package + "/f" + QByteArray::number(f) + ".js", fileBytes(random));
        }
    }
}

// One branch holds nearly everything, deep below the levels that fan out: 300 levels of 1,000
// files each, beside a few small folders.
void generateSkewed(const QByteArray& root, std::mt19937& random)
{
    for (int s = 0; s < 5; ++s) {
        const QByteArray small = root + "/small" + QByteArray::number(s);
        makeFolder(small);
        makeFile(small + "/one", 100);
    }
    QByteArray deep = root + "/a";
    makeFolder(deep);
    deep += "/b";
    makeFolder(deep);
    for (int level = 0; level < 300; ++level) {
        deep += "/l";
        makeFolder(deep);
        for (int f = 0; f < 1000; ++f)
            makeFile(deep + "/f" + QByteArray::number(f), fileBytes(random));
    }
}

// What a home holds beside plain files, each kind of entry that du counts its own way: 4,000
// links whose targets need a block of their own and 4,000 that fit in their inode, hard links
// within and across folders (to files and to links), sparse and preallocated files, and names in
// other scripts and in no valid UTF-8.
void generateMixed(const QByteArray& root, std::mt19937& random)
{
    const QByteArray longTarget = QByteArray("../") + QByteArray(120, 't') + "/target";
    const QByteArray names[] = {"caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb",
                                "\xf0\x9f\x93\x81 emoji", "bad\xff\xfe"};
    for (int a = 0; a < 40; ++a) {
        const QByteArray folder = root + "/" + names[a % 5] + QByteArray::number(a);
        makeFolder(folder);
        for (int f = 0; f < 100; ++f) {
            const QByteArray file = folder + "/" + names[(a + f) % 5] + QByteArray::number(f);
            makeFile(file, fileBytes(random) + (f % 10 == 0 ? 200000 : 0));
            if (::symlink(longTarget.constData(), (file + ".long").constData()) != 0
                || ::symlink("short", (file + ".short").constData()) != 0)
                std::exit(1);
            // A second name beside, a third in the next folder up, and a second name of a link.
            if (f % 7 == 0 && ::link(file.constData(), (file + ".again").constData()) != 0)
                std::exit(1);
            if (f % 13 == 0 && ::link(file.constData(), (root + "/" + QByteArray::number(a) + "-" + QByteArray::number(f)).constData()) != 0)
                std::exit(1);
            if (f % 17 == 0 && ::link((file + ".long").constData(), (file + ".long-again").constData()) != 0)
                std::exit(1);
        }
        const int fd = ::open((folder + "/sparse.img").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::pwrite(fd, "end", 3, 64 * 1024 * 1024) != 3)
            std::exit(1);
        // Where the file system cannot preallocate, the file stays merely sparse.
        (void)::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 3 * 1024 * 1024 + a * 4096);
        ::close(fd);
    }
}

// Eleven files of 120 MB or more: a set of four (one preallocated past its end), a set of two, a
// pair equal at head and tail only, and lone files of shared sizes.
void generateDuplicates(const QByteArray& root)
{
    const int size = 120 * 1000 * 1000;
    auto write = [&](const QByteArray& name, int bytes, char fill, char middle) {
        QByteArray data(bytes, fill);
        data[bytes / 2] = middle;
        const int fd = ::open((root + "/" + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, data.constData(), size_t(bytes)) != bytes)
            std::exit(1);
        ::close(fd);
    };
    makeFolder(root + "/a");
    makeFolder(root + "/b");
    write("a/one.bin", size, 'a', 'a');
    write("b/one-copy.bin", size, 'a', 'a');
    write("b/one-copy2.bin", size, 'a', 'a');
    // The same bytes in more blocks, as a downloader that preallocates leaves them.
    write("b/one-copy3.bin", size, 'a', 'a');
    const int grown = ::open((root + "/b/one-copy3.bin").constData(), O_WRONLY);
    if (grown < 0)
        std::exit(1);
    (void)::fallocate(grown, FALLOC_FL_KEEP_SIZE, 0, size + 10 * 1000 * 1000);
    ::close(grown);
    write("a/two.bin", size + 4096, 'b', 'b');
    write("b/two-copy.bin", size + 4096, 'b', 'b');
    write("a/middle.bin", size + 8192, 'c', '1');
    write("b/middle.bin", size + 8192, 'c', '2');
    write("a/lone.bin", size + 12288, 'd', 'd');
    write("b/lone.bin", size + 12288, 'e', 'e');
    write("a/small.bin", 1000, 'a', 'a');
}

int scan(const QString& folder)
{
    DiskScanner scanner;
    scanner.minItemSize = 1000000;
    const auto start = Clock::now();
    const DiskScanOutcome outcome = scanner.scan(folder);
    const double scanSeconds = secondsSince(start);
    if (!outcome.result) {
        std::fprintf(stderr, "%s\n", qPrintable(outcome.error));
        return 1;
    }
    const DiskItemPtr root = outcome.result->root;
    const auto analysisStart = Clock::now();
    const QList<DiskFinding> findings = DiskAnalyzer().analyze(root, folder, {}, QDateTime::currentDateTimeUtc());
    const double analysisSeconds = secondsSince(analysisStart);
    std::printf("files %lld\nbytes %lld\nscan_seconds %.3f\nfiles_per_second %.0f\nanalysis_seconds %.4f\n"
                "findings %lld\npeak_kb %ld\n",
                qint64(root->fileCount), qint64(root->size), scanSeconds, double(root->fileCount) / scanSeconds,
                analysisSeconds, qint64(findings.size()), peakKilobytes());
    return 0;
}

void collect(const DiskItemPtr& root, DuplicateFinder::Buckets& buckets, qint64 floor)
{
    std::vector<DiskItemPtr> pending{root};
    while (!pending.empty()) {
        const DiskItemPtr node = pending.back();
        pending.pop_back();
        if (node->kind == DiskItem::Kind::file && node->length >= floor)
            buckets[node->length].push_back(node);
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            pending.push_back(*it);
    }
}

QByteArray ioLine(const char* key)
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key)) + 2);
    }
    return {};
}

int duplicates(const QString& folder)
{
    const auto start = Clock::now();
    DiskScanner scanner;
    scanner.minItemSize = 1000000;
    const DiskScanOutcome outcome = scanner.scan(folder);
    if (!outcome.result)
        return 1;
    const qint64 before = ioLine("rchar").toLongLong();
    DuplicateFinder::Buckets buckets;
    collect(outcome.result->root, buckets, 100000000);
    const QList<CleanupItem> items = DuplicateFinder::findDuplicates(buckets, DuplicateFinder::defaultHashWindow);
    const double seconds = secondsSince(start);
    for (const CleanupItem& item : items)
        std::printf("copy %s\npath %s\n", qPrintable(item.title), QFile::encodeName(item.url).constData());
    std::printf("wall_seconds %.3f\nbytes_read %lld\n", seconds, ioLine("rchar").toLongLong() - before);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("generate")) {
        const QByteArray root = QFile::encodeName(args[2]);
        QDir().mkpath(args[2]);
        std::mt19937 random(42);
        if (args[3] == QLatin1String("million"))
            generateMillion(root, random);
        else if (args[3] == QLatin1String("source"))
            generateSource(root, random);
        else if (args[3] == QLatin1String("skewed"))
            generateSkewed(root, random);
        else if (args[3] == QLatin1String("mixed"))
            generateMixed(root, random);
        else if (args[3] == QLatin1String("dups"))
            generateDuplicates(root);
        else
            return 2;
        return 0;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("scan"))
        return scan(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("dups"))
        return duplicates(args[2]);
    std::fprintf(stderr, "usage: bench_disk_scan generate <folder> million|source|skewed|mixed|dups | scan <folder> | dups <folder>\n");
    return 2;
}
