#include <PellandrineCore/disk/DiskAdvice.h>

#include "DiskFixtures.h"
#include "DiskTreeBuilder.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace pellandrine;

namespace {

DiskFinding finding(FindingRule rule, QList<qint64> sizes, const QString& reason = QStringLiteral("Reason."))
{
    DiskFinding result{rule, {}, reason};
    int i = 0;
    for (qint64 size : sizes)
        result.items.append(CleanupItem{QStringLiteral("/h/item%1").arg(i++), QStringLiteral("item"), size, {}, false, {}, {}});
    return result;
}

// Records every path it is asked to move and moves nothing.
struct RecordingMove {
    QStringList paths;
    DiskAdvice::Move move()
    {
        return [this](const HeldPath& item) {
            paths << item.path();
            return true;
        };
    }
};

CleanupItem itemAt(const QString& path, bool contentsOnly = false, QSet<QString> keeping = {},
                   std::optional<bool> isFolder = std::nullopt)
{
    return CleanupItem{path, QStringLiteral("x"), 1, {}, contentsOnly, std::move(keeping), isFolder};
}

} // namespace

TEST(DiskAdviceTest, HeadlineNamesTheTwoLargestGroups)
{
    using R = FindingRule;
    struct Case {
        QList<DiskFinding> findings;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "Your computer looks tidy."},
        {{finding(R::trash, {500})}, "Your computer looks tidy."},
        {{finding(R::duplicates, {10})}, "Mostly duplicates."},
        {{finding(R::oldInstallers, {5}), finding(R::largeOldFiles, {9}), finding(R::developerCaches, {4}),
          finding(R::appCaches, {3})},
         "Mostly big old files and developer junk."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiskAdvice::headline(c.findings), c.expected);
}

TEST(DiskAdviceTest, SummaryAndExplanationsUseTheFileSizeFormat)
{
    const DiskItemPtr root = disk_test::buildTree(
        "/h/alex", {{"Videos/a", 3000000000, disk_test::testNow()}, {"Music/b", 1000000000, disk_test::testNow()}, {"c", 5, disk_test::testNow()}});
    using R = FindingRule;
    const QList<DiskFinding> findings{finding(R::largeOldFiles, {2000000000}), finding(R::developerCaches, {1000000000}),
                                      finding(R::trash, {500000000})};
    EXPECT_EQ(DiskAdvice::summary(*root, findings),
              "alex uses 4 GB. Most of it is in Videos (3 GB) and Music (1 GB). Buddy found 1 GB you can free, mostly "
              "large files you have not opened and developer caches. The Trash holds 500 MB.");
    EXPECT_EQ(DiskAdvice::summary(*disk_test::buildTree("/h/alex", {}), {finding(R::trash, {1000})}),
              "alex uses Zero KB. Nothing obvious to clean: the big folders hold your own files. The Trash holds 1 KB.");
    EXPECT_EQ(DiskAdvice::freeableBytes(findings), 1000000000);

    const std::pair<FindingRule, const char*> closings[] = {
        {R::developerCaches, "Safe to move to the Trash."},
        {R::trash, "Open it to decide."},
        {R::duplicates, "Look at the list before you move them."},
        {R::oldSimulatorRuntimes, "Buddy only shows them."},
        {R::largeOldFiles, "Open each one first. Only you know if you still need it."},
    };
    for (const auto& [rule, closing] : closings)
        EXPECT_EQ(DiskAdvice::explanation(finding(rule, {1000000000})),
                  QStringLiteral("Reason. 1 item, 1 GB. ") + closing);
    EXPECT_TRUE(DiskAdvice::explanation(finding(R::duplicates, {1, 2})).startsWith("Reason. 2 items, 3 bytes. "));
}

TEST(DiskAdviceTest, AnswersForItemsOfTheTree)
{
    QTemporaryDir dir;
    const QString home = dir.path();
    const auto node = [&](const QString& path) {
        return DiskItem(path, DiskItem::Kind::folder, 2000, 1, disk_test::testNow().addDays(-1), std::nullopt, {});
    };
    DiskFinding caches{FindingRule::appCaches, {itemAt(home + "/.cache", true)}, "Files apps keep."};
    const QList<DiskFinding> findings{caches};
    EXPECT_EQ(DiskAdvice::answer(node(home + "/.cache/thumbnails"), findings, home, disk_test::testNow()),
              "Probably, but look first. It is in app caches. Files apps keep.");
    EXPECT_EQ(DiskAdvice::answer(node(home + "/Downloads"), findings, home, disk_test::testNow()),
              "No. Downloads is a main folder of your computer. Clean what is inside it instead. It takes 2 KB and "
              "changed yesterday.");
    EXPECT_TRUE(DiskAdvice::answer(node("/"), findings, home, disk_test::testNow()).startsWith("No. "));
    // A folder on a drive mounted under /run/media is the user's, not a main folder.
    EXPECT_TRUE(DiskAdvice::answer(node("/run/media/alex/Backup/photos"), findings, home, disk_test::testNow())
                    .startsWith("Buddy does not know this item. "));
    EXPECT_TRUE(DiskAdvice::answer(node(home + "/.config/app"), findings, home, disk_test::testNow())
                    .startsWith("Be careful. This is app data in ~/.config."));
    EXPECT_EQ(DiskAdvice::answer(node(home + "/Documents/report"), findings, home, disk_test::testNow()),
              "Buddy does not know this item. It takes 2 KB and changed yesterday. Open it in Files to check before "
              "you move it to the Trash.");
}

TEST(DiskAdviceTest, SafetyCheckRefusesMainAndSystemFolders)
{
    QTemporaryDir dir;
    // The home folder is reached through a link, as with /home -> /var/home.
    QDir().mkpath(dir.path() + "/var/home/alex/Downloads/inner");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path() + "/var/home").constData(),
                        QFile::encodeName(dir.path() + "/home").constData()), 0);
    const QString home = dir.path() + "/home/alex";
    const QString real = dir.path() + "/var/home/alex";
    const std::pair<QString, bool> cases[] = {
        {"/", false},
        {home, false},
        {home + "/.", false},
        {home + "/Downloads/..", false},
        {home + "/Downloads/", false},
        {dir.path(), false},
        {home + "/Downloads", false},
        {home + "/.local", false},
        {home + "/.local/share", false},
        {home + "/.local/share/Trash", false},
        {home + "/.config", false},
        {home + "/.ssh", false},
        {"/proc/1", false},
        {"/usr/local/lib", false},
        {"/var/lib/x", false},
        // Drives that udisks mounts for the user: their contents are the user's, the mount points
        // and the runtime folder are not.
        {"/run/media/alex/Backup/photos", true},
        {"/run/media/alex/Backup/photos/2019/a.jpg", true},
        {"/run/media/alex/Backup", false},
        {"/run/media/alex", false},
        {"/run/media", false},
        {"/run/user/1000/doc/x", false},
        {"/run/mediax/alex/Backup/photos", false},
        // The same folders by their real path.
        {real, false},
        {real + "/Downloads", false},
        {home + "/Downloads/inner", true},
        {real + "/Downloads/inner", true},
        {home + "/.local/share/pnpm/store", true},
        {home + "/name\nwith newline", true},
    };
    for (const auto& [path, safe] : cases)
        EXPECT_EQ(DiskAdvice::isSafeToTrash(path, home), safe) << path.toStdString();
}

TEST(DiskAdviceTest, MoveTakesOnlyWhatTheScanSaw)
{
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    const QString cache = home + "/.cache";
    disk_test::writeFile(cache + "/a/file", 10);
    disk_test::writeFile(cache + "/.hidden", 10);
    disk_test::writeFile(cache + "/pip/keep", 10);
    const QString outside = disk_test::writeFile(dir.path() + "/precious/data", 10);
    disk_test::writeFile(home + "/Downloads/old.zip", 10);
    // Replaced since the scan: a link and a FIFO where files were; a cache folder swapped for a
    // link to a folder that must not be emptied.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(home + "/Downloads/link.zip").constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(home + "/Downloads/fifo.zip").constData(), 0600), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path() + "/precious").constData(),
                        QFile::encodeName(home + "/swapped-cache").constData()), 0);
    disk_test::writeFile(home + "/was-a-folder", 10);

    RecordingMove recorder;
    const QList<CleanupItem> items{
        itemAt(cache, true, {"pip"}, true),
        itemAt(home + "/Downloads/old.zip", false, {}, false),
        itemAt(home + "/Downloads/missing.zip"),
        itemAt(home + "/Downloads/link.zip"),
        itemAt(home + "/Downloads/fifo.zip"),
        itemAt(home + "/swapped-cache", true),
        itemAt(home + "/vanished-cache", true),
        itemAt(home + "/was-a-folder", false, {}, true),
        itemAt(home + "/Downloads/.."),
        itemAt(home + "/Downloads"),
    };
    const DiskAdvice::TrashReport report = DiskAdvice::trash(items, home, recorder.move());
    recorder.paths.sort();
    EXPECT_EQ(recorder.paths, (QStringList{cache + "/.hidden", cache + "/a", home + "/Downloads/old.zip"}));
    ASSERT_EQ(report.moved.size(), 2);
    EXPECT_EQ(report.moved[0].url, cache);
    EXPECT_EQ(report.failed.size(), 8);
    EXPECT_TRUE(QFile::exists(outside));

    // A child that will not move fails its folder; the others still go.
    RecordingMove partial;
    const auto refuseA = [&](const HeldPath& item) { return item.path().endsWith("/a") ? false : partial.move()(item); };
    const DiskAdvice::TrashReport mixed = DiskAdvice::trash({itemAt(cache, true, {"pip"})}, home, refuseA);
    EXPECT_EQ(mixed.failed.size(), 1);
    EXPECT_EQ(partial.paths, QStringList{cache + "/.hidden"});
}

TEST(DiskAdviceTest, RealMoveGoesToTheDesktopTrash)
{
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    const QString target = disk_test::writeFile(dir.path() + "/target.txt", 10);
    disk_test::writeFile(home + "/.cache/app/blob", 10);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(home + "/.cache/link").constData()), 0);
    disk_test::writeFile(home + "/Downloads/old.zip", 10);

    const DiskAdvice::TrashReport report = DiskAdvice::trash(
        {itemAt(home + "/.cache", true, {}, true), itemAt(home + "/Downloads/old.zip", false, {}, false)}, home);
    qputenv("XDG_DATA_HOME", savedData);
    qputenv("HOME", savedHome);

    EXPECT_EQ(report.failed.size(), 0);
    EXPECT_EQ(report.moved.size(), 2);
    const QString trash = home + "/.local/share/Trash";
    EXPECT_TRUE(QFile::exists(trash + "/files/old.zip"));
    EXPECT_TRUE(QFile::exists(trash + "/info/old.zip.trashinfo"));
    EXPECT_TRUE(QFile::exists(trash + "/files/blob") || QFile::exists(trash + "/files/app"));
    // The link went, not what it pointed to.
    EXPECT_TRUE(QFileInfo(trash + "/files/link").isSymLink());
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(QDir(home + "/.cache").exists());
    EXPECT_TRUE(QDir(home + "/.cache").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    // Nothing was put anywhere else (the working folder in particular).
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/info/old.zip.trashinfo"));
}

TEST(DiskAdviceTest, ChildThatCannotMoveFailsItsFolder)
{
    // Root moves files out of any folder whatever its mode: the check runs as an ordinary user.
    if (const disk_test::OtherUserRun run = disk_test::runAsAnotherUser();
        run.where != disk_test::OtherUserRun::Where::here) {
        if (run.where == disk_test::OtherUserRun::Where::impossible)
            GTEST_SKIP() << run.output.toStdString();
        EXPECT_EQ(run.status, 0) << run.output.toStdString();
        return;
    }
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    disk_test::writeFile(home + "/.cache/locked/file", 10);
    ::chmod(QFile::encodeName(home + "/.cache").constData(), 0500);
    const DiskAdvice::TrashReport report = DiskAdvice::trash({itemAt(home + "/.cache", true)}, home,
                                                             &DiskAdvice::moveToTrash);
    ::chmod(QFile::encodeName(home + "/.cache").constData(), 0755);
    EXPECT_EQ(report.failed.size(), 1);
    EXPECT_TRUE(QFile::exists(home + "/.cache/locked/file"));
}
