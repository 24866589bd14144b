/*
 * Runs DiskScanner over real temporary folders and compares its tree with what the file system
 * itself reports through lstat, du and find. Expected sizes are allocated blocks, not file
 * lengths, because that is what the scanner adds up. scanTree does a plain scan, and
 * expectConsistent then checks sums, order and dates throughout the tree. Other tests cover what a
 * scan leaves out, its progress reports, stopping it, and trees too deep for ordinary paths, which
 * need their own helpers to make and remove.
 */
#include <PellandrineCore/disk/DiskScanProgressRelay.h>
#include <PellandrineCore/disk/DiskScanner.h>
#include <PellandrineCore/store/PathBytes.h>

#include "DiskFixtures.h"
#include "support/OtherUser.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stop_token>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pellandrine;
using disk_test::allocated;
using disk_test::child;
using disk_test::writeFile;

namespace {

// Null means the scan failed and the failure is already recorded, so callers assert the tree
// before using it. The skipped list is filled in only on success. A minItemSize of 0 folds
// nothing.
DiskItemPtr scanTree(const QString& root, qint64 minItemSize = 0, QStringList* skipped = nullptr)
{
    DiskScanner scanner;
    scanner.minItemSize = minItemSize;
    const DiskScanOutcome outcome = scanner.scan(root);
    EXPECT_TRUE(outcome.result.has_value()) << outcome.error.toStdString();
    if (!outcome.result)
        return nullptr;
    if (skipped)
        *skipped = outcome.result->skipped;
    return outcome.result->root;
}

// Every folder's totals are the sums of its children's, its children come largest first, and its
// date is never older than theirs. Iterative: the trees here can be deeper than a call stack.
void expectConsistent(const DiskItemPtr& root)
{
    std::vector<DiskItemPtr> pending{root};
    while (!pending.empty()) {
        const DiskItemPtr node = pending.back();
        pending.pop_back();
        // A node without children has no sums to compare. This covers files, empty folders and the
        // nodes that stand for folded entries.
        if (node->children.empty())
            continue;
        qint64 size = 0;
        qint64 count = 0;
        for (const DiskItemPtr& item : node->children) {
            size += item->size;
            count += item->fileCount;
            EXPECT_GE(node->modified, item->modified) << node->url.toStdString();
            pending.push_back(item);
        }
        EXPECT_EQ(node->size, size) << node->url.toStdString();
        EXPECT_EQ(node->fileCount, count) << node->url.toStdString();
        // The comparison is strict, so children of equal size may come in any order.
        EXPECT_TRUE(std::is_sorted(node->children.begin(), node->children.end(),
                                   [](const DiskItemPtr& a, const DiskItemPtr& b) { return a->size > b->size; }));
    }
}

// Makes `depth` nested folders named "d" below `root` one level at a time (the whole path is far
// longer than any path the kernel accepts), with a file at the bottom.
void makeDeepChain(const QString& root, int depth)
{
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < depth; ++i) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        // Each step names only "d" relative to the open parent, so the kernel never sees the whole
        // path. The parent is closed as soon as the child is open, which keeps the number of open
        // descriptors constant at any depth.
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    const int file = ::openat(fd, "bottom", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "deep", 4), 4);
    ::close(file);
    ::close(fd);
}

// Removes such a chain without long paths: the grandchild moves up in place of its parent.
void removeDeepChain(const QString& root)
{
    const int top = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(top, 0);
    for (;;) {
        // Each turn takes one level off the top, until no "d" is left or the last one had no
        // child.
        const int d = ::openat(top, "d", O_RDONLY | O_DIRECTORY);
        if (d < 0)
            break;
        ::unlinkat(d, "bottom", 0);
        // The child moves out under the name "next" because "d" is still taken by its parent. Only
        // then is the parent empty and can be removed, and "next" becomes the new "d". At the
        // bottom there is no child, the rename fails and the loop ends.
        const bool deeper = ::renameat(d, "d", top, "next") == 0;
        ::close(d);
        ASSERT_EQ(::unlinkat(top, "d", AT_REMOVEDIR), 0);
        if (!deeper)
            break;
        ASSERT_EQ(::renameat(top, "next", top, "d"), 0);
    }
    ::close(top);
}

} // namespace

// Entries below the minimum size are merged into one "Smaller items" node in their folder, which
// must change neither the totals nor the number of files.
TEST(DiskScannerTest, FoldsSmallEntriesIntoOneNodePerFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeFile(root + "/big/a.bin", 64 * 1024);
    writeFile(root + "/big/b.bin", 8 * 1024);
    writeFile(root + "/small/one.txt", 10);
    QDir().mkpath(root + "/empty");
    writeFile(root + "/top.bin", 40 * 1024);
    // Measured and not assumed, since the blocks a file takes depend on the file system: the
    // 10-byte file may well take a whole block.
    const qint64 a = allocated(root + "/big/a.bin");
    const qint64 b = allocated(root + "/big/b.bin");
    const qint64 one = allocated(root + "/small/one.txt");
    const qint64 top = allocated(root + "/top.bin");

    struct Case {
        const char* name;
        qint64 minItemSize;
        QStringList rootChildren; // names, largest first
        QStringList bigChildren;
    };
    // At 20 KiB, b.bin folds inside big, while small and empty fold at the root. At 1 MiB the
    // whole content, some 112 KiB, becomes a single node.
    const Case cases[] = {
        {"nothing folded at 0", 0, {"big", "top.bin", "small", "empty"}, {"a.bin", "b.bin"}},
        {"small entries folded", 20 * 1024, {"big", "top.bin", "Smaller items"}, {"a.bin", "Smaller items"}},
        {"everything folded", 1024 * 1024, {"Smaller items"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DiskItemPtr tree = scanTree(root, c.minItemSize);
        ASSERT_TRUE(tree);
        QStringList names;
        for (const auto& item : tree->children)
            names << item->name;
        EXPECT_EQ(names, c.rootChildren);
        EXPECT_EQ(tree->size, a + b + one + top);
        // Files are counted, not entries: the empty folder adds nothing and folding hides nothing.
        EXPECT_EQ(tree->fileCount, 4);
        expectConsistent(tree);
        // With everything folded there is no node for big, so this check is passed over in the
        // last case.
        if (const DiskItemPtr big = child(tree, "big")) {
            QStringList bigNames;
            for (const auto& item : big->children)
                bigNames << item->name;
            EXPECT_EQ(bigNames, c.bigChildren);
        }
    }

    // A folder with a single small child still gets a node of its own totals; the node's id
    // can never be a real path on the same level.
    const DiskItemPtr tree = scanTree(root, 20 * 1024);
    // Children come largest first, and the folded node holds only the 10-byte file here, so it is
    // the last one.
    const DiskItemPtr small = tree->children.back();
    EXPECT_EQ(small->kind, DiskItem::Kind::smallItems);
    EXPECT_EQ(small->id, root + QStringLiteral("/\u0001small"));
    // The folded node has no path of its own; its url is the folder that holds the entries.
    EXPECT_EQ(small->url, root);
    EXPECT_EQ(small->size, one);
    // Two folders were folded here, small and empty, but between them they hold one file.
    EXPECT_EQ(small->fileCount, 1);
    EXPECT_TRUE(small->children.empty());
    EXPECT_EQ(child(child(tree, "big"), "Smaller items")->size, b);
    // An empty folder is a zero node, folded at its parent whenever anything is folded.
    const DiskItemPtr unfolded = scanTree(root, 0);
    EXPECT_EQ(child(unfolded, "empty")->size, 0);
    EXPECT_EQ(child(unfolded, "empty")->fileCount, 0);
    EXPECT_TRUE(child(unfolded, "empty")->children.empty());
}

TEST(DiskScannerTest, CountsEachFileOnceAndNothingElse)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeFile(root + "/data/file.bin", 100 * 1024);
    writeFile(root + "/.hidden", 5000);
    writeFile(root + "/outside/huge.bin", 300 * 1024);
    // A link to a big folder and a link to a file add nothing.
    ASSERT_EQ(::symlink(QFile::encodeName(root + "/outside").constData(), QFile::encodeName(root + "/data/link").constData()), 0);
    ASSERT_EQ(::symlink("file.bin", QFile::encodeName(root + "/data/filelink").constData()), 0);
    // A second name of the same file takes no space; both names are files.
    ASSERT_EQ(::link(QFile::encodeName(root + "/data/file.bin").constData(),
                     QFile::encodeName(root + "/data/second-name.bin").constData()), 0);
    // A FIFO and a socket hold no file data.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/data/pipe").constData(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray sockPath = QFile::encodeName(root + "/data/sock");
    // A socket's address has room for a short path only. Under a long temporary folder the socket
    // is left out and the rest of the test still holds.
    if (size_t(sockPath.size()) < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, sockPath.constData(), size_t(sockPath.size()));
        EXPECT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }
    ::close(sock);
    // A sparse file takes only the blocks it wrote.
    {
        QFile sparse(root + "/data/sparse.img");
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // Seeking past the end before writing leaves a hole: the file is 50 MiB and 3 bytes long
        // but takes blocks only for its end.
        sparse.seek(50 * 1024 * 1024);
        sparse.write("end");
    }

    QStringList skipped;
    const DiskItemPtr tree = scanTree(root, 0, &skipped);
    ASSERT_TRUE(tree);
    const DiskItemPtr data = child(tree, "data");
    ASSERT_TRUE(data);
    QStringList names;
    for (const auto& item : data->children)
        names << item->name;
    // Sorted by name, because the order by size depends on which of the two hard-linked names was
    // given the blocks.
    names.sort();
    EXPECT_EQ(names, (QStringList{"file.bin", "second-name.bin", "sparse.img"}));
    const qint64 fileSize = allocated(root + "/data/file.bin");
    // Which name carries the size is left open. Only the sum is fixed: the blocks count once.
    EXPECT_EQ(child(data, "file.bin")->size + child(data, "second-name.bin")->size, fileSize);
    EXPECT_EQ(child(data, "sparse.img")->size, allocated(root + "/data/sparse.img"));
    EXPECT_LT(child(data, "sparse.img")->size, 1024 * 1024);
    EXPECT_EQ(data->fileCount, 3);
    EXPECT_TRUE(child(tree, ".hidden"));
    // The three files in data, .hidden and outside/huge.bin. Following data/link would have
    // counted huge.bin again.
    EXPECT_EQ(tree->fileCount, 5);
    EXPECT_EQ(tree->size, fileSize + allocated(root + "/data/sparse.img") + allocated(root + "/.hidden")
                              + allocated(root + "/outside/huge.bin"));
    EXPECT_TRUE(skipped.isEmpty());
    const DiskItemPtr file = child(data, "sparse.img");
    EXPECT_EQ(file->kind, DiskItem::Kind::file);
    EXPECT_TRUE(file->accessed.has_value());
    expectConsistent(tree);
}

TEST(DiskScannerTest, LeavesOutExcludedFoldersAndOtherFileSystems)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeFile(root + "/keep/a.bin", 4096);
    writeFile(root + "/private/b.bin", 4096);
    writeFile(root + "/slash/c.bin", 4096);
    DiskScanner scanner;
    // Exact paths only: the one with a trailing slash matches nothing.
    scanner.excluded = {root + "/private", root + "/slash/"};
    const DiskScanOutcome outcome = scanner.scan(root);
    ASSERT_TRUE(outcome.result);
    EXPECT_FALSE(child(outcome.result->root, "private"));
    EXPECT_TRUE(child(outcome.result->root, "slash"));
    // An excluded folder was left out on purpose and is not reported as skipped, unlike one that
    // cannot be read.
    EXPECT_TRUE(outcome.result->skipped.isEmpty());

    QDir().mkpath(root + "/mounted");
    // A tmpfs is a file system of its own, so its folder has a different device from the root.
    // Without the right to mount, the test ends here, after the checks on exclusion have run.
    if (::mount("none", QFile::encodeName(root + "/mounted").constData(), "tmpfs", 0, nullptr) != 0)
        GTEST_SKIP() << "mounting a tmpfs needs privileges this run does not have";
    writeFile(root + "/mounted/elsewhere.bin", 8192);
    // The mount is undone straight after the scan, before any assertion can return early and leave
    // it behind in the temporary folder.
    const DiskItemPtr tree = scanTree(root);
    ::umount(QFile::encodeName(root + "/mounted").constData());
    ASSERT_TRUE(tree);
    EXPECT_FALSE(child(tree, "mounted"));
    // This scan has no exclusions, so private counts again: three files, without the one in the
    // mounted folder.
    EXPECT_EQ(tree->fileCount, 3);
}

TEST(DiskScannerTest, RootThatCannotBeReadFailsBeforeAnyProgress)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/file", 10);
    int calls = 0;
    const auto count = [&](const DiskScanProgress&) { ++calls; };
    // A missing path and a plain file are both no folder to scan. The result must be an error with
    // its message, not a cancelled scan.
    for (const QString& root : {dir.path() + "/missing", dir.path() + "/file"}) {
        const DiskScanOutcome outcome = DiskScanner().scan(root, count);
        EXPECT_FALSE(outcome.result);
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_TRUE(outcome.error.startsWith("Cannot read " + root + ": ")) << outcome.error.toStdString();
    }
    // Not even the final report may come when the root fails.
    EXPECT_EQ(calls, 0);
}

TEST(DiskScannerTest, UnreadableSubfolderIsSkippedAsAnEmptyNode)
{
    // Root reads every folder whatever its mode: the check runs as an ordinary user.
    QUORVELLE_AS_UNPRIVILEGED_USER();
    QTemporaryDir dir;
    writeFile(dir.path() + "/locked/secret.bin", 8192);
    writeFile(dir.path() + "/open/a.bin", 8192);
    ::chmod(QFile::encodeName(dir.path() + "/locked").constData(), 0);
    // The folder's mode is 0 only while the scan runs. It is restored before the first assertion,
    // so an early return still leaves a folder that can be removed.
    QStringList skipped;
    const DiskItemPtr tree = scanTree(dir.path(), 0, &skipped);
    ::chmod(QFile::encodeName(dir.path() + "/locked").constData(), 0755);
    ASSERT_TRUE(tree);
    EXPECT_EQ(skipped, QStringList{dir.path() + "/locked"});
    // The folder keeps its place in the tree with size 0, while its path in the skipped list tells
    // that its content is unknown.
    EXPECT_EQ(child(tree, "locked")->size, 0);
    EXPECT_EQ(tree->fileCount, 1);
}

TEST(DiskScannerTest, ReportsEveryFiveHundredFilesAndOnceAtTheEnd)
{
    struct Case {
        int files;
        std::vector<qint64> expected;
    };
    // The last report comes even when it repeats a number: 1000 files give 500, 1000 and 1000
    // again. An empty folder gives a single report of 0.
    const Case cases[] = {{1499, {500, 1000, 1499}}, {1000, {500, 1000, 1000}}, {0, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        QTemporaryDir dir;
        for (int i = 0; i < c.files; ++i)
            writeFile(dir.path() + QStringLiteral("/f%1").arg(i), 1);
        // The lock keeps the recording sound whichever thread a report comes from. The comparison
        // below still demands rising order.
        std::mutex lock;
        std::vector<qint64> seen;
        qint64 lastBytes = -1;
        const DiskScanOutcome outcome = DiskScanner().scan(dir.path(), [&](const DiskScanProgress& progress) {
            std::lock_guard guard(lock);
            seen.push_back(progress.files);
            lastBytes = progress.bytes;
        });
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(seen, c.expected);
        // The closing report must agree with the finished tree, or a display fed by the reports
        // would end on a wrong total.
        EXPECT_EQ(lastBytes, outcome.result->root->size);
    }
}

TEST(DiskScannerTest, StoppedScanGivesNoTree)
{
    QTemporaryDir dir;
    // 4 * 400 = 1600 files, enough for reports to arrive well before the end of the walk.
    for (int folder = 0; folder < 4; ++folder) {
        for (int i = 0; i < 400; ++i)
            writeFile(dir.path() + QStringLiteral("/d%1/e/f%2").arg(folder).arg(i), 1);
    }
    std::stop_source before;
    before.request_stop();
    // The stop is requested before the scan starts, so the result must be cancelled even though no
    // report has been made.
    const DiskScanOutcome early = DiskScanner().scan(dir.path(), {}, before.get_token());
    EXPECT_TRUE(early.cancelled);
    EXPECT_FALSE(early.result);

    std::stop_source during;
    // Here the stop comes from inside the progress callback. The first report is due at 500 files,
    // with some 1100 still to go, and the partial tree must be dropped.
    const DiskScanOutcome late = DiskScanner().scan(
        dir.path(), [&](const DiskScanProgress&) { during.request_stop(); }, during.get_token());
    EXPECT_TRUE(late.cancelled);
    EXPECT_FALSE(late.result);
}

TEST(DiskScannerTest, WalksDeepNestingWithoutRunningOutOfStackOrDescriptors)
{
    QTemporaryDir dir;
    // Deep enough to overflow a recursive walk's stack and PATH_MAX many times over.
    makeDeepChain(dir.path(), 10000);
    // A deep comb: every level keeps side folders still to walk, so the walk holds more open
    // folders than it may and must reopen some by name on its way back.
    QString comb = dir.path() + "/comb";
    // Each level adds only two characters to the path, so 150 levels stay short enough for
    // writeFile. It is the side folders waiting at every level that strain the walk.
    for (int level = 0; level < 150; ++level) {
        for (int side = 0; side < 3; ++side)
            writeFile(comb + QStringLiteral("/s%1/file").arg(side), 1);
        comb += "/c";
    }
    writeFile(comb + "/last", 1);

    QStringList skipped;
    const DiskItemPtr tree = scanTree(dir.path(), 0, &skipped);
    // Removed before any assertion can leave the test, by the helper that needs no long paths.
    removeDeepChain(dir.path());
    ASSERT_TRUE(tree);
    EXPECT_TRUE(skipped.isEmpty()) << skipped.join(' ').toStdString();
    // The single file at the bottom has to be carried up through all 10000 levels.
    EXPECT_EQ(child(tree, "d")->fileCount, 1);
    // Three side files on each of 150 levels and the last one at the end: 451.
    EXPECT_EQ(child(tree, "comb")->fileCount, 150 * 3 + 1);
    expectConsistent(tree);
}

// A name that is not UTF-8 keeps its bytes: its path leads back to the very file, not to the
// U+FFFD look-alike beside it, and everything below such a folder too.
TEST(DiskScannerTest, OddNamesKeepTheirBytesAndLeadBackToTheirOwnFiles)
{
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    // The bytes FF and FE never occur in valid UTF-8. The look-alike's name holds two U+FFFD
    // characters, which a lossy decoding would make of these two bytes.
    const QByteArray invalid = base + "/bad\xff\xfe.bin";
    const QByteArray lookAlike = base + "/bad\xef\xbf\xbd\xef\xbf\xbd.bin";
    for (const QByteArray& file : {invalid, lookAlike, base + "/dir\xff/inner.bin"}) {
        // The parent is made with the raw system call, since its name is not valid text either.
        if (file.endsWith("inner.bin")) {
            ASSERT_EQ(::mkdir((base + "/dir\xff").constData(), 0755), 0);
        }
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "12345", 5), 5);
        ::close(fd);
    }
    writeFile(dir.path() + "/line\nbreak.bin", 10);

    const DiskItemPtr tree = scanTree(dir.path());
    ASSERT_TRUE(tree);
    // The two similar names, inner.bin and the name with a line break. Had the similar names been
    // merged, one would be missing.
    EXPECT_EQ(tree->fileCount, 4);
    const DiskItemPtr newline = child(tree, "line\nbreak.bin");
    ASSERT_TRUE(newline);
    EXPECT_TRUE(newline->exactPath);
    // Inode numbers tell files apart whatever their names look like. 0 stands for a path that
    // leads nowhere.
    const auto inode = [](const QByteArray& path) {
        struct stat info{};
        return ::lstat(path.constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    QSet<ino_t> reached;
    for (const auto& item : tree->children) {
        EXPECT_TRUE(item->exactPath) << qPrintable(item->name);
        // Turns the node's path back into bytes and looks that up on disk, the way later code
        // would reach the file.
        const ino_t found = inode(PathBytes::encode(item->url));
        EXPECT_NE(found, ino_t(0)) << qPrintable(item->name);
        reached.insert(found);
        for (const auto& inner : item->children) {
            EXPECT_TRUE(inner->exactPath);
            // Only the oddly named folder has children here, so an inner node must be inner.bin,
            // reached through its parent's restored bytes.
            EXPECT_EQ(inode(PathBytes::encode(inner->url)), inode(base + "/dir\xff/inner.bin"));
        }
    }
    // With a lossy path both nodes would lead to the look-alike, and the inode of the invalid name
    // would be missing from the set.
    EXPECT_TRUE(reached.contains(inode(invalid)));
    EXPECT_TRUE(reached.contains(inode(lookAlike)));
    EXPECT_TRUE(reached.contains(inode(base + "/dir\xff")));
    // Names that are no valid text are ones the temporary folder cannot remove.
    ::unlink(invalid.constData());
    ::unlink((base + "/dir\xff/inner.bin").constData());
    ::rmdir((base + "/dir\xff").constData());
}

TEST(DiskScannerTest, TotalsAreDusLessTheFoldersOwnBlocks)
{
    // Links whose targets need a block of their own, hard links within and across folders (to a
    // file and to a link), sparse and preallocated files, names in other scripts and a name that
    // is no UTF-8 at all: the scan's total is du's, less what the folders themselves take.
    QTemporaryDir dir;
    const QString root = dir.path();
    const QByteArray base = QFile::encodeName(root);
    // 191 bytes long, against five for "short". File systems that keep short targets inside the
    // inode need a block for one of this length.
    const QByteArray longTarget = QByteArray("../") + QByteArray(180, 'x') + "/nowhere";
    writeFile(root + QStringLiteral("/Caf\u00e9/\u65e5\u672c\u8a9e.bin"), 70 * 1024);
    writeFile(root + QStringLiteral("/Caf\u00e9/\u0424\u0430\u0439\u043b.txt"), 3000);
    writeFile(root + "/deep/a/b/c/big.bin", 1536 * 1024);
    QDir().mkpath(root + "/links");
    for (int i = 0; i < 20; ++i) {
        const QByteArray name = base + "/links/long" + QByteArray::number(i);
        ASSERT_EQ(::symlink(longTarget.constData(), name.constData()), 0);
        ASSERT_EQ(::symlink("short", (base + "/links/short" + QByteArray::number(i)).constData()), 0);
    }
    // One link now has two names in different folders, and its block may count only once.
    ASSERT_EQ(::link((base + "/links/long0").constData(), (base + "/deep/long0-again").constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(root + "/deep/a/b/c/big.bin").constData(), (base + "/links/big-again.bin").constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(root + "/deep/a/b/c/big.bin").constData(), (base + "/deep/a/big-third.bin").constData()), 0);
    {
        QFile sparse(root + "/deep/sparse.img");
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        sparse.seek(20 * 1024 * 1024);
        sparse.write("end");
    }
    {
        const int fd = ::open((base + "/odd\xff\xfe.bin").constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // After five bytes are written, 256 KiB are reserved without changing the file's length,
        // so the file takes far more than its length suggests. Where the file system does not
        // support this, the result is ignored: du and the scan then see the same smaller file.
        ASSERT_EQ(::write(fd, "12345", 5), 5);
        (void)::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 256 * 1024);
        ::close(fd);
    }
    // If long targets take no blocks either, the links could not show whether their space is
    // counted.
    if (allocated(root + "/links/long1") == 0)
        GTEST_SKIP() << "this file system keeps every link target inside its inode";

    const auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    // du prints one line with the total in bytes, a tab and the path; the part before the tab is
    // the number.
    const qint64 du = run("du", {"-s", "-B1", root}).section(QLatin1Char('\t'), 0, 0).toLongLong();
    qint64 folders = 0;
    // find's %b counts blocks of 512 bytes. The backslash is doubled so that find receives \n as
    // two characters and turns it into the line break itself.
    for (const QString& line : run("find", {root, "-type", "d", "-printf", "%b\\n"}).split('\n', Qt::SkipEmptyParts))
        folders += line.toLongLong() * 512;
    // Catches a du that gave no usable number, since a failed conversion yields 0.
    ASSERT_GT(du, folders);
    // Run without folding and then with a limit of 1,000,000 bytes, above which big.bin still
    // stands alone. Both must give the same total.
    for (const qint64 minItemSize : {qint64(0), qint64(1000000)}) {
        SCOPED_TRACE(minItemSize);
        const DiskItemPtr tree = scanTree(root, minItemSize);
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->size, du - folders);
        // Two files in the accented folder, three names of big.bin, the sparse file and the oddly
        // named one. The symbolic links add their blocks to the size but are not counted as files.
        EXPECT_EQ(tree->fileCount, 7);
        expectConsistent(tree);
    }
}
