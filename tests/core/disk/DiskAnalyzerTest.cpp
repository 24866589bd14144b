/*
 * Checks which clean-up findings DiskAnalyzer::analyze draws from a folder tree, a home path, a
 * list of simulator runtimes and a fixed present moment. buildTree makes the tree in memory from a
 * table of paths, sizes and dates, so sizes and ages come from the table and not from the disk.
 * Real files are written beside it only where the analyzer reads the disk itself: project markers
 * and the contents of possible duplicates. The helpers turn the returned findings into rule names
 * and item titles, which the tests compare in order.
 */
#include <PellandrineCore/disk/DiskAnalyzer.h>

#include "DiskFixtures.h"
#include "DiskTreeBuilder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace pellandrine;
using disk_test::buildTree;
using disk_test::TreeFile;

namespace {

QDateTime daysAgo(double days)
{
    // Counts back from the fixed test moment, not from the clock, so daysAgo(30) is 2025-05-02
    // 12:00 UTC on every run.
    return disk_test::testNow().addMSecs(-qint64(days * 86400000.0));
}

QStringList rules(const QList<DiskFinding>& findings)
{
    QStringList out;
    for (const DiskFinding& finding : findings)
        out << finding.rule.rawValue();
    return out;
}

// The pointer leads into the caller's list, so that list must outlive it and stay unchanged. A
// rule that gave no finding yields null.
const DiskFinding* findingOf(const QList<DiskFinding>& findings, FindingRule rule)
{
    for (const DiskFinding& finding : findings) {
        if (finding.rule == rule)
            return &finding;
    }
    return nullptr;
}

// Keeps the order of the items in the finding. A rule without a finding gives an empty list, so a
// test can compare titles without checking for null first.
QStringList titlesOf(const QList<DiskFinding>& findings, FindingRule rule)
{
    QStringList out;
    if (const DiskFinding* finding = findingOf(findings, rule)) {
        for (const CleanupItem& item : finding->items)
            out << item.title;
    }
    return out;
}

// Lowers the limits so that files of a few kilobytes set off the size rules: 5000 bytes count as
// large and duplicates are looked for from 1000 bytes. The 2000-byte copies used below are also
// far longer than the 16-byte hash window.
DiskAnalyzer tinyAnalyzer()
{
    DiskAnalyzer analyzer;
    analyzer.largeFileBytes = 5000;
    analyzer.duplicateMinBytes = 1000;
    analyzer.hashWindow = 16;
    return analyzer;
}

} // namespace

TEST(DiskAnalyzerTest, RunsTheRulesInOrderOnALinuxHome)
{
    QTemporaryDir dir;
    const QString home = dir.path();
    // Markers are looked for on disk.
    disk_test::writeFile(home + "/code/shop/package.json", 10);
    // Both projects have a marker, so only the date of the last change can tell them apart: shop
    // changed 100 days ago, fresh yesterday.
    disk_test::writeFile(home + "/code/fresh/package.json", 10);
    // Most rows that should be proposed sit beside a near miss: a recent download, a lower-case or
    // nested screenshot, a large file opened lately, and old large files in .local/share and
    // .config.
    const QList<TreeFile> files{
        {".npm/_cacache/index", 3000, daysAgo(2)},
        {".cache/pip/wheel.whl", 700, daysAgo(2)},
        {".cache/thumbnails/a.png", 300, daysAgo(2)},
        {".local/share/Trash/files/old.txt", 900, daysAgo(5)},
        {".local/share/big-app-data.bin", 90000, daysAgo(400)},
        {".config/huge.conf", 90000, daysAgo(400)},
        {"code/shop/node_modules/left-pad/index.js", 4000, daysAgo(300)},
        {"code/shop/node_modules/inner/node_modules/x.js", 100, daysAgo(300)},
        {"code/shop/src/app.js", 10, daysAgo(100)},
        {"code/fresh/node_modules/y.js", 2000, daysAgo(300)},
        {"code/fresh/src/app.js", 10, daysAgo(1)},
        {"Downloads/tool.zip", 800, daysAgo(31)},
        {"Downloads/sub/Package.DEB", 600, daysAgo(40)},
        {"Downloads/new.dmg", 800, daysAgo(2)},
        {"Desktop/Screenshot 2024.png", 500, daysAgo(60)},
        {"Desktop/screenshot lower.png", 500, daysAgo(60)},
        {"Desktop/notes/Screenshot inside.png", 500, daysAgo(60)},
        {"Pictures/Screenshots/Screencast 1.webm", 700, daysAgo(60)},
        {"Videos/film.mkv", 60000, daysAgo(200), daysAgo(100)},
        {"Videos/watched.mkv", 70000, daysAgo(200), daysAgo(10)},
    };
    const DiskItemPtr root = buildTree(home, files);
    const QList<DiskFinding> findings = tinyAnalyzer().analyze(root, home, {}, disk_test::testNow());

    // The whole list is compared, so an extra rule, a missing one or a changed order fails here.
    EXPECT_EQ(rules(findings), (QStringList{"developerCaches", "appCaches", "trash", "staleBuildFolders",
                                            "oldInstallers", "oldScreenshots", "largeOldFiles"}));
    // pip lies inside .cache but becomes an item of its own, which is why its 700 bytes must not
    // show up again under the app caches.
    EXPECT_EQ(titlesOf(findings, FindingRule::developerCaches), (QStringList{"npm Cache", "pip Cache"}));
    const DiskFinding* caches = findingOf(findings, FindingRule::appCaches);
    ASSERT_TRUE(caches);
    // The cache folder less the package caches that are their own items.
    EXPECT_EQ(caches->items[0].bytes, 300);
    // Names such as yarn and ccache are expected although the tree has no such folders: the list
    // of kept names does not depend on what the scan found.
    EXPECT_EQ(caches->items[0].keeping, (QSet<QString>{"yarn", "pip", "go-build", "ccache", "Homebrew"}));
    EXPECT_TRUE(caches->items[0].contentsOnly);
    EXPECT_EQ(findingOf(findings, FindingRule::trash)->items[0].url, home + "/.local/share/Trash");
    EXPECT_EQ(titlesOf(findings, FindingRule::trash), QStringList{"Trash"});
    // The stale project's build folder, dated by the project's last change, never entered.
    const DiskFinding* stale = findingOf(findings, FindingRule::staleBuildFolders);
    ASSERT_TRUE(stale);
    ASSERT_EQ(stale->items.size(), 1);
    // The title carries the project's folder name, since node_modules alone would not tell two
    // projects apart.
    EXPECT_EQ(stale->items[0].title, "shop/node_modules");
    // The files in node_modules are 300 days old; the 100 days come from src/app.js beside it.
    EXPECT_EQ(stale->items[0].modified, daysAgo(100));
    // 4000 + 100 bytes: the nested node_modules counts towards the outer one and makes no second
    // item.
    EXPECT_EQ(stale->items[0].bytes, 4100);
    // Package.DEB shows that the suffix is matched in any case and that subfolders of Downloads
    // are searched. The larger file comes first, 800 bytes before 600.
    EXPECT_EQ(titlesOf(findings, FindingRule::oldInstallers), (QStringList{"tool.zip", "Package.DEB"}));
    // Left out are the lower-case "screenshot" and the one in Desktop/notes, so here the case of
    // the name and the depth both matter, unlike for installers.
    EXPECT_EQ(titlesOf(findings, FindingRule::oldScreenshots), (QStringList{"Screencast 1.webm", "Screenshot 2024.png"}));
    // Files in protected folders are never large old files; the last use is the later date.
    const DiskFinding* large = findingOf(findings, FindingRule::largeOldFiles);
    ASSERT_TRUE(large);
    // Both videos changed 200 days ago. film.mkv was last opened 100 days ago and passes the
    // 90-day limit; watched.mkv was opened 10 days ago and does not.
    EXPECT_EQ(titlesOf(findings, FindingRule::largeOldFiles), QStringList{"film.mkv"});
    EXPECT_EQ(large->items[0].modified, daysAgo(100));
    // The "5 KB" follows from the largeFileBytes of 5000 set in tinyAnalyzer, so the sentence
    // changes with the setting.
    EXPECT_EQ(large->reason, "Files over 5 KB that nobody opened for 90 days. Only you know if you still need them.");
    EXPECT_EQ(findingOf(findings, FindingRule::oldInstallers)->reason,
              "Disk images, installers and archives you downloaded more than 30 days ago. You can download them again.");
}

// Pins the edges of the limits. Age must exceed the cutoff, so exactly 30 days is not enough,
// while size includes it, so 5000 bytes count and 4999 do not.
TEST(DiskAnalyzerTest, ThresholdsAreStrict)
{
    struct Case {
        const char* name;
        TreeFile file;
        bool proposed;
    };
    // The installers are 100 bytes, too small for the large-file rule, so only the installer rule
    // can propose them.
    const Case cases[] = {
        {"installer exactly at the cutoff", {"Downloads/a.zip", 100, daysAgo(30)}, false},
        {"installer one second older", {"Downloads/a.zip", 100, daysAgo(30).addSecs(-1)}, true},
        {"large file of exactly the size", {"Videos/a.mkv", 5000, daysAgo(91)}, true},
        {"large file a byte smaller", {"Videos/a.mkv", 4999, daysAgo(91)}, false},
        {"large file opened lately", {"Videos/a.mkv", 9000, daysAgo(200), daysAgo(10)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<DiskFinding> findings = tinyAnalyzer().analyze(buildTree("/h", {c.file}), "/h", {}, disk_test::testNow());
        EXPECT_EQ(!findings.isEmpty(), c.proposed);
    }
    // A tree with nothing to clean gives an empty list, not findings without items.
    EXPECT_TRUE(tinyAnalyzer().analyze(buildTree("/h", {{"a/b.txt", 10, daysAgo(1)}}), "/h", {}, disk_test::testNow()).isEmpty());
}

TEST(DiskAnalyzerTest, OldInstallersAreTheImagesPackagesAndArchivesLinuxUsersDownload)
{
    // The name "iso" has no suffix and must not match, which shows that the ending is tested and
    // not the mere presence of the word.
    const std::pair<const char*, bool> cases[] = {
        {"debian-12.5.0-amd64-netinst.iso", true}, {"raspios.IMG", true}, {"win11.qcow2", true},
        {"appliance.ova", true}, {"Obsidian-1.5.AppImage", true}, {"tool.rpm", true},
        {"org.example.App.flatpak", true}, {"setup.exe", true}, {"linux-6.8.tar.xz", true},
        {"node-v20.tar.gz", true}, {"backup.7z", true}, {"package.pkg.tar.zst", true},
        {"holiday.jpg", false}, {"notes.txt", false}, {"iso", false}, {"report.pdf", false},
    };
    for (const auto& [name, proposed] : cases) {
        SCOPED_TRACE(name);
        // Each name gets a tree of its own, so a failure belongs to the one name in the trace. At
        // 200 days, age cannot be what keeps a name out.
        const QList<DiskFinding> findings = tinyAnalyzer().analyze(
            buildTree("/h", {{QStringLiteral("Downloads/") + name, 900, daysAgo(200)}}), "/h", {}, disk_test::testNow());
        EXPECT_EQ(titlesOf(findings, FindingRule::oldInstallers),
                  proposed ? QStringList{QString::fromUtf8(name)} : QStringList{});
    }
}

// A file that fits several rules may be counted by one only, or the sum of the findings would
// promise more space than deleting them frees.
TEST(DiskAnalyzerTest, NothingIsCountedTwice)
{
    QTemporaryDir dir;
    const QString home = dir.path();
    disk_test::writeFile(home + "/Downloads/proj/package.json", 10);
    // An old zip inside a stale build folder under Downloads, and a large old file inside it.
    const QList<TreeFile> files{
        {"Downloads/proj/node_modules/pkg.zip", 900, daysAgo(400)},
        {"Downloads/proj/node_modules/huge.bin", 9000, daysAgo(400)},
        {"Downloads/proj/index.js", 10, daysAgo(400)},
    };
    const QList<DiskFinding> findings = tinyAnalyzer().analyze(buildTree(home, files), home, {}, disk_test::testNow());
    // By age and place the zip would fit the installers, and by size and age huge.bin the large
    // files, but the build folder that holds them has claimed both.
    EXPECT_EQ(rules(findings), QStringList{"staleBuildFolders"});
    qint64 total = 0;
    for (const DiskFinding& finding : findings)
        total += finding.bytes();
    // 900 + 9000 bytes. The project's own index.js is not part of the build folder.
    EXPECT_EQ(total, 9900);
}

// Here the scan starts at or below a protected folder, so its name never appears among the
// children. The root's own path has to be judged as well.
TEST(DiskAnalyzerTest, TreeRootedInAProtectedFolderIsProtectedWhole)
{
    // At 90000 bytes and 400 days this file would be a large old file anywhere else, so an empty
    // result can only come from the root's place.
    const QList<TreeFile> files{{"app/huge.bin", 90000, daysAgo(400)}};
    for (const QString& root : {QStringLiteral("/h/.local/share"), QStringLiteral("/h/.local/share/app-data"),
                                QStringLiteral("/usr/local"), QStringLiteral("/h/.config")}) {
        SCOPED_TRACE(root.toStdString());
        EXPECT_TRUE(tinyAnalyzer().analyze(buildTree(root, files), "/h", {}, disk_test::testNow()).isEmpty());
    }
    // The same tree elsewhere is judged.
    EXPECT_FALSE(tinyAnalyzer().analyze(buildTree("/h/work", files), "/h", {}, disk_test::testNow()).isEmpty());
}

TEST(DiskAnalyzerTest, AHomeWhoseRealPathLiesUnderVarKeepsEveryRule)
{
    // Image-based systems keep homes in /var/home and link /home to it; /var/tmp stands in for it.
    QTemporaryDir underVar(QStringLiteral("/var/tmp/analyzer-home-XXXXXX"));
    // The link needs a folder of its own outside /var, so that the path through it does not itself
    // begin with /var.
    QTemporaryDir elsewhere;
    if (!underVar.isValid())
        GTEST_SKIP() << "/var/tmp is not writable here";
    const QString link = elsewhere.path() + "/home";
    ASSERT_TRUE(QFile::link(underVar.path(), link));
    // One set of files for three rules: a stale build folder, a pair of copies and a large old
    // film. x.js stays below 5000 bytes so that it is no large file itself.
    const QList<TreeFile> files{
        {"code/shop/node_modules/x.js", 4000, daysAgo(300)},
        {"code/shop/src/app.js", 10, daysAgo(300)},
        {"Music/a.flac", 2000, daysAgo(10)},
        {"Backup/a.flac", 2000, daysAgo(5)},
        {"Videos/film.mkv", 60000, daysAgo(200)},
    };
    struct Case {
        const char* name;
        QString home;
    };
    // The last two cases reach the same folder by different paths and must give the same findings
    // as the plain home.
    const Case cases[] = {
        {"a plain home", elsewhere.path() + "/plain"},
        {"through a link into /var", link},
        {"at its real path under /var", underVar.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        disk_test::writeFile(c.home + "/code/shop/package.json", 10);
        // The rule for duplicates reads the files, so the copies need equal bytes on disk, of the
        // same 2000-byte length that the tree states.
        for (const char* copy : {"/Music/a.flac", "/Backup/a.flac"})
            disk_test::writeBytes(c.home + copy, QByteArray(2000, 'd'));
        const QList<DiskFinding> findings = tinyAnalyzer().analyze(buildTree(c.home, files), c.home, {}, disk_test::testNow());
        EXPECT_EQ(rules(findings), (QStringList{"staleBuildFolders", "duplicates", "largeOldFiles"}));
    }
    // A folder under /var that is not the home folder stays the system's.
    EXPECT_TRUE(tinyAnalyzer().analyze(buildTree(underVar.path() + "/code", files), elsewhere.path() + "/plain", {},
                                       disk_test::testNow()).isEmpty());
}

// Of equal files the one with the oldest change date is kept, and a copy that an earlier rule has
// claimed plays no part.
TEST(DiskAnalyzerTest, DuplicatesKeepTheOldestAndSkipClaimedCopies)
{
    QTemporaryDir dir;
    const QString home = dir.path();
    const QByteArray bytes(2000, 'd');
    for (const char* path : {"/Music/a.flac", "/Backup/a.flac", "/.npm/_cacache/a.flac"})
        disk_test::writeBytes(home + path, bytes);
    const QList<TreeFile> files{
        {"Music/a.flac", 2000, daysAgo(10)},
        {"Backup/a.flac", 2000, daysAgo(5)},
        {".npm/_cacache/a.flac", 2000, daysAgo(1)},
    };
    const QList<DiskFinding> findings = tinyAnalyzer().analyze(buildTree(home, files), home, {}, disk_test::testNow());
    // The copy in .npm is proposed with the npm cache and must not be offered a second time as a
    // duplicate.
    EXPECT_EQ(rules(findings), (QStringList{"developerCaches", "duplicates"}));
    // Music/a.flac is 10 days old and stays; Backup/a.flac is 5 days old and is the one proposed.
    // The title names the kept file by its path below the home folder.
    EXPECT_EQ(titlesOf(findings, FindingRule::duplicates), QStringList{"a.flac, a copy of Music/a.flac"});
}

TEST(DiskAnalyzerTest, RuntimesKeepTheNewestOfEachPlatform)
{
    const auto runtime = [](const char* id, const char* platform, const char* version, bool deletable,
                            std::optional<QDateTime> used) {
        return SimulatorRuntime{id, platform, version, 1000, used, deletable, QStringLiteral("/rt/") + id};
    };
    const QString ios = "com.apple.platform.iphonesimulator";
    // Each runtime tests one reason. 17.10 is the newest and stays although unused for 400 days,
    // 16.0 cannot be deleted, 17.2 was used 10 days ago, and 17.9 has no recorded use and is
    // proposed.
    const QList<SimulatorRuntime> runtimes{
        runtime("a", "com.apple.platform.iphonesimulator", "17.9", true, std::nullopt),
        runtime("b", "com.apple.platform.iphonesimulator", "17.10", true, daysAgo(400)),
        runtime("c", "com.apple.platform.iphonesimulator", "16.0", false, std::nullopt),
        runtime("d", "com.apple.platform.iphonesimulator", "17.2", true, daysAgo(10)),
    };
    const QList<DiskFinding> findings = DiskAnalyzer().analyze(buildTree("/h", {}), "/h", runtimes, disk_test::testNow());
    // Versions must be compared number by number: as plain text "17.9" sorts after "17.10", and
    // the wrong runtime would be kept.
    EXPECT_EQ(titlesOf(findings, FindingRule::oldSimulatorRuntimes), QStringList{"iOS 17.9"});
}
