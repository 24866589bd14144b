#include <PellandrineCore/disk/DiskAnalyzer.h>
#include <PellandrineCore/disk/DiskScanner.h>
#include <PellandrineCore/disk/DuplicateFinder.h>

#include "DiskFixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

using namespace pellandrine;
using disk_test::allocated;
using disk_test::fileItem;
using disk_test::writeBytes;

namespace {

// Tiny windows keep the fixtures small: 8 bytes at the head and at the tail.
constexpr qint64 kWindow = 8;

// The hash text: XXH3's 128 bits in their canonical (big-endian) order.
QString xxh128(const QByteArray& bytes)
{
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits(bytes.constData(), size_t(bytes.size())));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(canonical.digest), 16).toHex());
}

QDateTime daysAgo(int days)
{
    return disk_test::testNow().addDays(-days);
}

QStringList titles(const QList<CleanupItem>& items)
{
    QStringList out;
    for (const CleanupItem& item : items)
        out << item.title;
    return out;
}

bool neverShared(const QString&)
{
    return false;
}

} // namespace

TEST(DuplicateFinderTest, KeepsTheOldestCopyAndProposesTheOthers)
{
    QTemporaryDir dir;
    const QByteArray movie(64, 'm');
    const QString a = writeBytes(dir.path() + "/Videos/movie.mov", movie);
    const QString b = writeBytes(dir.path() + "/Desktop/movie.mov", movie);
    const QString c = writeBytes(dir.path() + "/Old/copy.mov", movie);
    const QString other = writeBytes(dir.path() + "/Other/other.mov", QByteArray(64, 'o'));
    const DuplicateFinder::Buckets buckets{
        {64, {fileItem(b, 64, daysAgo(1)), fileItem(a, 64, daysAgo(30)), fileItem(other, 64, daysAgo(90)),
              fileItem(c, 64, daysAgo(2))}}};
    const QList<CleanupItem> items = DuplicateFinder::findDuplicates(buckets, kWindow, neverShared);
    EXPECT_EQ(titles(items), (QStringList{"copy.mov, a copy of Videos/movie.mov", "movie.mov, a copy of Videos/movie.mov"}));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].url, c);
    EXPECT_EQ(items[0].bytes, 64);
    EXPECT_EQ(items[0].modified, daysAgo(2));
    EXPECT_FALSE(items[0].contentsOnly);

    // Equal dates: the one the walk met first stays.
    const DuplicateFinder::Buckets tie{{64, {fileItem(b, 64, daysAgo(3)), fileItem(a, 64, daysAgo(3))}}};
    EXPECT_EQ(titles(DuplicateFinder::findDuplicates(tie, kWindow, neverShared)),
              QStringList{"movie.mov, a copy of Desktop/movie.mov"});
}

TEST(DuplicateFinderTest, SameHeadAndTailButDifferentMiddleIsNoDuplicate)
{
    QTemporaryDir dir;
    const QByteArray one = QByteArray(8, 'h') + QByteArray(16, '1') + QByteArray(8, 't');
    const QByteArray two = QByteArray(8, 'h') + QByteArray(16, '2') + QByteArray(8, 't');
    const QString a = writeBytes(dir.path() + "/a", one);
    const QString b = writeBytes(dir.path() + "/b", two);
    EXPECT_EQ(DuplicateFinder::quickHash(a, kWindow), DuplicateFinder::quickHash(b, kWindow));
    EXPECT_NE(DuplicateFinder::fullHash(a), DuplicateFinder::fullHash(b));
    const DuplicateFinder::Buckets buckets{{32, {fileItem(a, 32, daysAgo(5)), fileItem(b, 32, daysAgo(1))}}};
    EXPECT_TRUE(DuplicateFinder::findDuplicates(buckets, kWindow, neverShared).isEmpty());
}

TEST(DuplicateFinderTest, QuickHashCoversHeadAndTailWithoutOverlap)
{
    QTemporaryDir dir;
    QByteArray long3;
    for (int i = 0; i < 24; ++i)
        long3.append(char('a' + i));
    struct Case {
        const char* name;
        QByteArray contents;
        QByteArray hashed;
    };
    const Case cases[] = {
        {"exactly one window", long3.left(8), long3.left(8)},
        {"one and a half windows, whole", long3.left(12), long3.left(12)},
        {"three windows, head and tail", long3, long3.left(8) + long3.right(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBytes(dir.path() + "/f", c.contents);
        EXPECT_EQ(DuplicateFinder::quickHash(path, kWindow), xxh128(c.hashed));
        EXPECT_EQ(DuplicateFinder::fullHash(path), xxh128(c.contents));
    }
    EXPECT_FALSE(DuplicateFinder::quickHash(writeBytes(dir.path() + "/empty", {}), kWindow));
    EXPECT_FALSE(DuplicateFinder::fullHash(dir.path() + "/missing"));
    EXPECT_EQ(DuplicateFinder::hexString(QByteArray::fromHex("00ff10")), "00ff10");
    // A whole file larger than one read piece.
    const QByteArray large(5 * 1024 * 1024 + 3, 'z');
    EXPECT_EQ(DuplicateFinder::fullHash(writeBytes(dir.path() + "/large", large)), xxh128(large));
}

TEST(DuplicateFinderTest, NeverProposesACopyWhoseRemovalFreesNothing)
{
    QTemporaryDir dir;
    const QByteArray bytes(40, 'x');
    const QString original = writeBytes(dir.path() + "/A/orig.bin", bytes);
    const QString copy = writeBytes(dir.path() + "/B/copy.bin", bytes);
    // A second name of the copy: moving either name frees nothing.
    const QString linked = dir.path() + "/B/linked.bin";
    ASSERT_EQ(::link(QFile::encodeName(copy).constData(), QFile::encodeName(linked).constData()), 0);
    const DuplicateFinder::Buckets buckets{{40, {fileItem(original, 40, daysAgo(9)), fileItem(copy, 40, daysAgo(2)),
                                                  fileItem(linked, 40, daysAgo(1))}}};
    EXPECT_TRUE(DuplicateFinder::findDuplicates(buckets, kWindow, neverShared).isEmpty());

    // A reflinked copy shares storage: it is left out, and a set of one proposes nothing.
    const QString clone = writeBytes(dir.path() + "/C/clone.bin", bytes);
    const DuplicateFinder::Buckets clones{{40, {fileItem(original, 40, daysAgo(9)), fileItem(clone, 40, daysAgo(1))}}};
    EXPECT_TRUE(DuplicateFinder::findDuplicates(clones, kWindow, [&](const QString& path) { return path == clone; })
                    .isEmpty());
    EXPECT_EQ(DuplicateFinder::findDuplicates(clones, kWindow, neverShared).size(), 1);
    // On a file system without shared extents nothing is reported as shared.
    EXPECT_FALSE(DuplicateFinder::mayShareFileContent(clone));
}

TEST(DuplicateFinderTest, PathsThatChangedSinceTheScanAreDroppedNotWaitedOn)
{
    QTemporaryDir dir;
    const QByteArray bytes(40, 'q');
    const QString a = writeBytes(dir.path() + "/a.bin", bytes);
    const QString b = writeBytes(dir.path() + "/b.bin", bytes);
    // Now a FIFO (opening it for reading would block), a link to an identical file, and a file
    // that is gone.
    const QString fifo = dir.path() + "/fifo.bin";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.path() + "/link.bin";
    ASSERT_EQ(::symlink(QFile::encodeName(b).constData(), QFile::encodeName(link).constData()), 0);
    const QString gone = dir.path() + "/gone.bin";
    // A name that did not decode: its text names another file, which must not be read.
    const QString undecoded = writeBytes(dir.path() + QStringLiteral("/\uFFFD.bin"), bytes);
    auto inexact = std::make_shared<DiskItem>(undecoded, DiskItem::Kind::file, 40, 1, daysAgo(1), std::nullopt,
                                                    std::vector<DiskItemPtr>{}, false);
    const DuplicateFinder::Buckets buckets{
        {40, {fileItem(fifo, 40, daysAgo(50)), fileItem(link, 40, daysAgo(40)), fileItem(gone, 40, daysAgo(30)),
              inexact, fileItem(a, 40, daysAgo(3)), fileItem(b, 40, daysAgo(2))}}};
    const QList<CleanupItem> items = DuplicateFinder::findDuplicates(buckets, kWindow, neverShared);
    EXPECT_EQ(titles(items), QStringList{"b.bin, a copy of " + QDir(dir.path()).dirName() + "/a.bin"});

    // A file whose contents changed since the scan is compared on what it holds now.
    writeBytes(b, QByteArray(40, 'r'));
    EXPECT_TRUE(DuplicateFinder::findDuplicates(buckets, kWindow, neverShared).isEmpty());
}

TEST(DuplicateFinderTest, ReadingCopiesLeavesTheirAccessTimes)
{
    // The large-file rule reads the access time as the last time the user opened a file: comparing
    // copies must not make a file untouched for 400 days look opened today.
    QTemporaryDir dir;
    QByteArray twin(64, 't');
    QByteArray middle = twin;
    middle[32] = 'x';
    const QString paths[] = {writeBytes(dir.path() + "/a.iso", twin), writeBytes(dir.path() + "/b.iso", twin),
                             writeBytes(dir.path() + "/c.iso", middle)};
    const auto setOld = [](const QString& path) {
        const struct timespec old = {::time(nullptr) - 400 * 86400, 0};
        const struct timespec times[2] = {old, old};
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
    };
    const auto accessed = [](const QString& path) {
        struct stat info {};
        ::stat(QFile::encodeName(path).constData(), &info);
        return info.st_atim.tv_sec;
    };
    // Only meaningful where a plain read moves the access time (not on a noatime mount).
    const QString probe = writeBytes(dir.path() + "/probe", twin);
    ASSERT_TRUE(setOld(probe));
    const time_t before = accessed(probe);
    {
        QFile file(probe);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        (void)file.readAll();
    }
    if (accessed(probe) == before)
        GTEST_SKIP() << "this file system does not record reads";

    DuplicateFinder::Buckets buckets;
    for (const QString& path : paths) {
        ASSERT_TRUE(setOld(path));
        buckets[64].push_back(fileItem(path, 64, daysAgo(400)));
    }
    std::vector<time_t> times;
    for (const QString& path : paths)
        times.push_back(accessed(path));
    // The head and tail agree for all three, so every file is read whole as well.
    EXPECT_EQ(DuplicateFinder::findDuplicates(buckets, kWindow, neverShared).size(), 1);
    for (size_t i = 0; i < std::size(paths); ++i)
        EXPECT_EQ(accessed(paths[i]), times[i]) << paths[i].toStdString();
}

TEST(DuplicateFinderTest, EqualBytesAreFoundWhateverBlocksTheyTake)
{
    // Equal contents often take different blocks: a downloader preallocates past the end, a copy
    // laid out in more pieces needs an index block. Scanned for real, the copies make one set, and
    // each proposed copy frees what it takes on disk.
    const qint64 length = 3 * 65536 + 123;
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) >> 5);
    struct Case {
        const char* name;
        QStringList files; // oldest first
        QString preallocated;
    };
    const Case cases[] = {
        {"a pair, the newer preallocated", {"a/one.bin", "b/one.bin"}, "b/one.bin"},
        {"a pair, the kept one preallocated", {"a/one.bin", "b/one.bin"}, "a/one.bin"},
        {"three copies, one preallocated", {"a/one.bin", "b/two.bin", "c/three.bin"}, "c/three.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const QString& file : c.files)
            writeBytes(dir.path() + "/" + file, bytes);
        const QString grown = dir.path() + "/" + c.preallocated;
        const int fd = ::open(QFile::encodeName(grown).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const int grew = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(length + 4 * 65536));
        ::close(fd);
        if (grew != 0)
            GTEST_SKIP() << "this file system cannot preallocate";
        // Preallocating counts as a change: the dates are set afterwards, oldest first.
        for (qsizetype i = 0; i < c.files.size(); ++i) {
            const struct timespec when = {::time(nullptr) - (100 - i) * 86400, 0};
            const struct timespec times[2] = {when, when};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.path() + "/" + c.files[i]).constData(), times, 0), 0);
        }
        const QString plain = dir.path() + "/" + (c.preallocated == c.files[0] ? c.files[1] : c.files[0]);
        ASSERT_EQ(QFileInfo(grown).size(), length);
        ASSERT_GT(allocated(grown), allocated(plain));

        DiskScanner scanner;
        const DiskScanOutcome outcome = scanner.scan(dir.path());
        ASSERT_TRUE(outcome.result);
        DiskAnalyzer analyzer;
        analyzer.duplicateMinBytes = length;
        analyzer.hashWindow = 4096;
        const QList<DiskFinding> findings = analyzer.analyze(outcome.result->root, dir.path(), {}, QDateTime::currentDateTimeUtc());
        ASSERT_EQ(findings.size(), 1);
        ASSERT_EQ(findings[0].rule, FindingRule::duplicates);
        QStringList proposed;
        for (const CleanupItem& item : findings[0].items) {
            proposed << item.url.mid(dir.path().size() + 1);
            EXPECT_TRUE(item.title.endsWith(", a copy of a/one.bin")) << item.title.toStdString();
            EXPECT_EQ(item.bytes, allocated(item.url));
        }
        proposed.sort();
        EXPECT_EQ(proposed, c.files.mid(1));
    }
}

TEST(DuplicateFinderTest, EveryByteDecidesTheSets)
{
    // Files of one length that agree at head and tail: the sets are decided by all their bytes,
    // also past the first piece read, and however many files share a length.
    QTemporaryDir dir;
    struct Case {
        const char* name;
        qint64 length;
        int copiesOfOne; // identical to each other
        int copiesOfTwo; // identical to each other, one byte off the first kind
        int loners;      // each one byte off everything else
    };
    const Case cases[] = {
        {"a difference past the first piece", 5 * 1024 * 1024 + 17, 3, 2, 1},
        {"more files than are read side by side", 64, 40, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.path() + "/" + c.name;
        QByteArray base(qsizetype(c.length), 'b');
        const qsizetype spot = qsizetype(c.length) - 9;
        DuplicateFinder::Buckets buckets;
        int made = 0;
        auto add = [&](const QString& name, char mark) {
            QByteArray bytes = base;
            bytes[spot] = mark;
            buckets[c.length].push_back(fileItem(writeBytes(folder + "/" + name, bytes), c.length, daysAgo(100 - made++)));
        };
        for (int i = 0; i < c.copiesOfOne; ++i)
            add(QStringLiteral("one-%1").arg(i), '1');
        for (int i = 0; i < c.copiesOfTwo; ++i)
            add(QStringLiteral("two-%1").arg(i), '2');
        for (int i = 0; i < c.loners; ++i)
            add(QStringLiteral("lone-%1").arg(i), char('a' + i));
        ASSERT_EQ(DuplicateFinder::quickHash(folder + "/one-0", kWindow), DuplicateFinder::quickHash(folder + "/two-0", kWindow));
        QStringList expected;
        for (int i = 1; i < c.copiesOfOne; ++i)
            expected << QStringLiteral("one-%1, a copy of %2/one-0").arg(i).arg(c.name);
        for (int i = 1; i < c.copiesOfTwo; ++i)
            expected << QStringLiteral("two-%1, a copy of %2/two-0").arg(i).arg(c.name);
        QStringList got = titles(DuplicateFinder::findDuplicates(buckets, kWindow, neverShared));
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected);
    }
}
