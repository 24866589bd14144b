/*
 * Checks the value types that describe what a disk cleanup can propose, against literal
 * expectations. The tests go from rules, through the groups that collect them, to items and
 * findings, then to folder targets and the space they take, and last to runtime display names.
 * They share no objects, but the catalogue test changes the process's XDG_CACHE_HOME while it
 * runs, and the size test writes real files into a temporary directory.
 */
#include <PellandrineCore/disk/CleanupItem.h>
#include <PellandrineCore/disk/CleanupRisk.h>
#include <PellandrineCore/disk/CleanupTarget.h>
#include <PellandrineCore/disk/DiskFinding.h>
#include <PellandrineCore/disk/FindingGroup.h>
#include <PellandrineCore/disk/FindingRule.h>
#include <PellandrineCore/disk/SimulatorRuntime.h>

#include "DiskFixtures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

using namespace pellandrine;

TEST(FindingsVocabularyTest, RulesCarryTheirFixedTexts)
{
    struct Row {
        const char* raw;
        const char* title;
        // Empty for a rule that belongs to no group, which in this table is oldSimulatorRuntimes
        // alone.
        std::optional<FindingGroup> group;
        CleanupRisk risk;
        bool allowsTrash;
    };
    // The rows are matched to allCases() by position, so a new or moved rule needs its row at the
    // same index.
    const Row rows[] = {
        {"developerCaches", "Developer caches", FindingGroup::developerJunk, CleanupRisk::safe, true},
        {"appCaches", "App caches", FindingGroup::developerJunk, CleanupRisk::review, true},
        {"staleBuildFolders", "Build folders in old projects", FindingGroup::developerJunk, CleanupRisk::safe, true},
        {"oldInstallers", "Old installers in Downloads", FindingGroup::oldDownloads, CleanupRisk::review, true},
        {"largeOldFiles", "Large files you have not opened", FindingGroup::bigOldFiles, CleanupRisk::careful, true},
        {"duplicates", "Duplicate files", FindingGroup::duplicates, CleanupRisk::review, true},
        {"oldArchives", "Old archived builds", FindingGroup::developerJunk, CleanupRisk::review, true},
        {"oldSimulatorRuntimes", "Old simulator runtimes", std::nullopt, CleanupRisk::review, false},
        {"oldScreenshots", "Old screenshots on the Desktop", FindingGroup::oldDownloads, CleanupRisk::review, true},
        {"trash", "The Trash", FindingGroup::trash, CleanupRisk::safe, false},
    };
    // An assertion rather than an expectation: with fewer than ten rules the loop would index past
    // the end of the list.
    ASSERT_EQ(FindingRule::allCases().size(), 10);
    for (int i = 0; i < 10; ++i) {
        const Row& row = rows[i];
        const FindingRule rule = FindingRule::allCases()[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(rule.rawValue(), row.raw);
        EXPECT_EQ(FindingRule::fromRawValue(QString::fromLatin1(row.raw)), rule);
        EXPECT_EQ(rule.title(), row.title);
        EXPECT_EQ(rule.group(), row.group);
        EXPECT_EQ(rule.risk(), row.risk);
        EXPECT_EQ(rule.allowsTrash(), row.allowsTrash);
    }
    // Raw values are matched with their case: a capital first letter is enough to find no rule,
    // and likewise no group in the next check.
    EXPECT_FALSE(FindingRule::fromRawValue(u"DeveloperCaches"));
    EXPECT_FALSE(FindingGroup::fromRawValue(u"Trash"));
    EXPECT_EQ(FindingGroup::fromRawValue(u"oldDownloads"), FindingGroup::oldDownloads);
    // The raw values 2 and 3 mark the upper edge: 2 is still careful, 3 is no risk at all.
    EXPECT_FALSE(CleanupRisk::fromRawValue(3));
    EXPECT_EQ(CleanupRisk::fromRawValue(2), CleanupRisk::careful);
    EXPECT_EQ(CleanupRisk(CleanupRisk::careful).label(), "Careful");
    const CleanupRisk risks[] = {FindingRule(FindingRule::developerCaches).risk(),
                                 FindingRule(FindingRule::largeOldFiles).risk(),
                                 FindingRule(FindingRule::duplicates).risk()};
    // The three risks are safe, careful and review in that order, so careful wins by the ordering
    // of the type and not by its place in the array.
    EXPECT_EQ(*std::max_element(std::begin(risks), std::end(risks)), CleanupRisk::careful);
}

TEST(FindingsVocabularyTest, GroupsListTheirRulesInRuleOrderWithoutTheRuntimes)
{
    using R = FindingRule;
    // oldArchives comes last because it stands seventh in the rule order, behind three rules of
    // other groups.
    EXPECT_EQ(FindingGroup(FindingGroup::developerJunk).rules(),
              (QList<FindingRule>{R::developerCaches, R::appCaches, R::staleBuildFolders, R::oldArchives}));
    EXPECT_EQ(FindingGroup(FindingGroup::oldDownloads).rules(), (QList<FindingRule>{R::oldInstallers, R::oldScreenshots}));
    int grouped = 0;
    for (FindingGroup group : FindingGroup::allCases()) {
        grouped += int(group.rules().size());
        EXPECT_FALSE(group.rules().contains(R::oldSimulatorRuntimes));
    }
    // Ten rules less the ungrouped runtimes: 4 + 2 + 1 + 1 + 1. A rule listed in two groups, or
    // dropped from its own, would change the sum.
    EXPECT_EQ(grouped, 9);
}

TEST(FindingsVocabularyTest, ItemsShareIdentityByPathButCompareEveryField)
{
    const CleanupItem whole{"/h/.cache", "App Caches", 10, std::nullopt, false, {}, {}};
    CleanupItem contents = whole;
    contents.contentsOnly = true;
    // The id stays the same when only contentsOnly differs, so an equal id does not mean equal
    // items.
    EXPECT_EQ(whole.id(), contents.id());
    EXPECT_NE(whole, contents);
    CleanupItem kept = contents;
    kept.keeping = {"pip", "yarn"};
    CleanupItem keptOtherOrder = contents;
    keptOtherOrder.keeping = {"yarn", "pip"};
    EXPECT_EQ(kept, keptOtherOrder);
    // Equal items must hash alike, or hashed containers would treat them as different; the hash
    // therefore may not depend on the order of the kept names either.
    EXPECT_EQ(qHash(kept), qHash(keptOtherOrder));
    // The finding's id comes from its rule, and its bytes are the sum over its items, here 0 + 10.
    const DiskFinding finding{FindingRule::trash, {CleanupItem{"/h/a", "a", 0, {}, false, {}, {}}, whole}, "r"};
    EXPECT_EQ(finding.id(), "trash");
    EXPECT_EQ(finding.bytes(), 10);
}

TEST(CleanupTargetTest, CatalogueFindsLinuxFoldersUnderHome)
{
    const QList<CleanupTarget> catalogue = CleanupTarget::catalogue();
    // Only folders Linux tools make: nothing of the other desktop's developer tools.
    for (const CleanupTarget& target : catalogue + CleanupTarget::packageCaches()) {
        EXPECT_FALSE(target.relativePath.startsWith("Library/")) << target.relativePath.toStdString();
        EXPECT_FALSE((target.title + target.detail).contains("Xcode")) << target.title.toStdString();
    }
    // The id must be in the list, since the search result is dereferenced unchecked. The target is
    // returned by value, so it stays valid when the list passed in is a temporary, as in the
    // XDG_CACHE_HOME checks below.
    const auto byId = [](const QList<CleanupTarget>& list, const QString& id) {
        return *std::find_if(list.begin(), list.end(), [&](const CleanupTarget& t) { return t.id == id; });
    };
    EXPECT_EQ(byId(catalogue, "npm").url("/home/a"), "/home/a/.npm/_cacache");
    // A trailing slash on the home folder must not end up doubled in the path.
    EXPECT_EQ(byId(catalogue, "gradle").url("/home/a/"), "/home/a/.gradle/caches");
    EXPECT_EQ(byId(catalogue, "androidSystemImages").url("/home/a"), "/home/a/Android/Sdk/system-images");
    EXPECT_EQ(byId(catalogue, "androidDevices").url("/home/a"), "/home/a/.android/avd");
    // The test process's cache folder is ~/.cache inside its own home.
    EXPECT_EQ(byId(catalogue, "appCaches").relativePath, ".cache");
    const QList<CleanupTarget> packages = CleanupTarget::packageCaches();
    QStringList paths;
    for (const CleanupTarget& target : packages)
        paths << target.relativePath;
    EXPECT_EQ(paths, (QStringList{".local/share/pnpm/store", ".cache/yarn", ".cache/pip", ".cache/go-build",
                                  ".cache/ccache", ".cache/Homebrew"}));
    int review = 0;
    for (const CleanupTarget& target : catalogue)
        review += target.kind == CleanupTarget::Kind::review;
    // The emulated devices are the user's own: looked at before they go.
    EXPECT_EQ(review, 1);
    // Together with the count of one, this shows that no other catalogue entry is of the review
    // kind.
    EXPECT_EQ(byId(catalogue, "androidDevices").kind, CleanupTarget::Kind::review);
    // Same symbol, still different entries.
    EXPECT_NE(byId(catalogue, "npm"), byId(catalogue, "gradle"));
    // Unequal values are allowed to share a hash in general; for this pair the check shows that
    // more than the common symbol goes into it.
    EXPECT_NE(qHash(byId(catalogue, "npm")), qHash(byId(catalogue, "gradle")));

    // A cache folder moved elsewhere inside home is followed; one outside home is not.
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(QDir::homePath() + "/var/cache"));
    // The catalogue is built again after each change of the variable, as the list taken earlier
    // still holds the old path. Home plus "/var/cache" becomes the relative "var/cache".
    EXPECT_EQ(byId(CleanupTarget::catalogue(), "appCaches").relativePath, "var/cache");
    EXPECT_EQ(byId(CleanupTarget::packageCaches(), "pip").relativePath, "var/cache/pip");
    qputenv("XDG_CACHE_HOME", "/elsewhere/cache");
    // A target is stored relative to home, so a cache folder outside it falls back to the default
    // ".cache".
    EXPECT_EQ(byId(CleanupTarget::catalogue(), "appCaches").relativePath, ".cache");
    // The variable belongs to the whole process and must not go on pointing at /elsewhere/cache
    // for tests that run later.
    qputenv("XDG_CACHE_HOME", saved);
}

TEST(CleanupTargetTest, AllocatedSizeCountsRegularFilesOnly)
{
    QTemporaryDir dir;
    EXPECT_EQ(CleanupTarget::allocatedSize(dir.path() + "/missing"), 0);
    // The large file lies outside the measured folder and is reachable from there only through the
    // two links, one to the file itself and one to its folder. Following either would make the sum
    // nonzero.
    const QString target = disk_test::writeFile(dir.path() + "/outside/big.bin", 100000);
    QDir().mkpath(dir.path() + "/links");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dir.path() + "/links/a").constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path() + "/outside").constData(),
                        QFile::encodeName(dir.path() + "/links/b").constData()), 0);
    EXPECT_EQ(CleanupTarget::allocatedSize(dir.path() + "/links"), 0);
    disk_test::writeFile(dir.path() + "/links/deep/real.bin", 5000);
    // The expected value is the space real.bin takes on disk, not the 5000 bytes written. It also
    // shows that subfolders are entered while the links beside them still add nothing.
    EXPECT_EQ(CleanupTarget::allocatedSize(dir.path() + "/links"), disk_test::allocated(dir.path() + "/links/deep/real.bin"));
}

TEST(SimulatorRuntimeTest, DisplayNameNamesThePlatform)
{
    // An empty or unknown platform falls back to the word "Simulator"; the version follows in
    // either case.
    const std::pair<const char*, const char*> cases[] = {
        {"com.apple.platform.iphonesimulator", "iOS 17.2"},
        {"com.apple.platform.xrsimulator", "visionOS 17.2"},
        {"", "Simulator 17.2"},
        {"com.example.other", "Simulator 17.2"},
    };
    for (const auto& [platform, expected] : cases) {
        SimulatorRuntime runtime;
        runtime.platform = platform;
        runtime.version = "17.2";
        EXPECT_EQ(runtime.displayName(), expected);
    }
}
