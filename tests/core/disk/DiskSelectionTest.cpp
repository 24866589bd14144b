/*
 * Checks the selection logic of the disk cleanup: how findings are grouped, which items can be
 * selected or moved, what the figures and Trash messages say, and how a scanned tree shrinks after
 * a move. Most tests feed small synthetic findings through `DiskSelection` and compare plain
 * paths, byte sums or texts, so no real files are involved. The two finding builders supply
 * predictable paths and sizes on which the expected values rest. The last test works on item trees
 * instead, flattening them to text lines to compare structure and comparing pointers to see which
 * nodes were reused. The tests share no state and can run in any order.
 */
#include "DiskTreeBuilder.h"

#include <PellandrineCore/disk/DiskAdvice.h>
#include <PellandrineCore/disk/DiskSelection.h>
#include <PellandrineCore/disk/DiskTrashText.h>
#include <PellandrineCore/system/ByteCount.h>

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// One finding per rule, each with two items named after the rule.
DiskFinding diskSelectionFinding(FindingRule rule, qint64 each = 100)
{
    // The fixed reason text lets a test see that a finding's other fields survive when its items
    // are filtered.
    DiskFinding finding{rule, {}, QStringLiteral("Reason.")};
    // For the Trash rule this gives `/h/trash0` and `/h/trash1`, both titled `trash`. With the
    // default of 100 bytes each, an expected sum divided by 100 is the number of items counted.
    for (int i = 0; i < 2; ++i)
        finding.items.append(CleanupItem{"/h/" + rule.rawValue() + QString::number(i), rule.rawValue(), each, {},
                                         false, {}, {}});
    return finding;
}

// Follows `FindingRule::allCases()`, so a new rule enters the tests below by itself and can change
// their expected lists and counts.
QList<DiskFinding> diskSelectionAll()
{
    QList<DiskFinding> all;
    for (const FindingRule& rule : FindingRule::allCases())
        all.append(diskSelectionFinding(rule));
    return all;
}

} // namespace

TEST(DiskSelectionTest, GroupsInPresentationOrderWithoutTheUngroupedRule)
{
    // The Trash's finding first in the list, the developer caches last: the group order wins.
    QList<DiskFinding> findings{diskSelectionFinding(FindingRule::trash), diskSelectionFinding(FindingRule::oldArchives),
                                diskSelectionFinding(FindingRule::oldSimulatorRuntimes),
                                diskSelectionFinding(FindingRule::developerCaches)};
    // Four findings go in and two groups come out: the two developer rules share one group, and
    // the simulator runtimes belong to none.
    const QList<DiskSelection::Group> groups = DiskSelection::groups(findings);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].first, FindingGroup::developerJunk);
    ASSERT_EQ(groups[0].second.size(), 2);
    // Within a group the order of the input list holds: the old archives were listed before the
    // developer caches and stay there.
    EXPECT_EQ(groups[0].second[0].rule, FindingRule::oldArchives);
    EXPECT_EQ(groups[0].second[1].rule, FindingRule::developerCaches);
    EXPECT_EQ(groups[1].first, FindingGroup::trash);

    // A list holding nothing but the ungrouped rule gives no groups at all, not a group without
    // findings.
    EXPECT_TRUE(DiskSelection::groups({diskSelectionFinding(FindingRule::oldSimulatorRuntimes)}).isEmpty());
}

TEST(DiskSelectionTest, DefaultAndSelectedItemsSkipWhatMayNotMove)
{
    const QList<DiskFinding> all = diskSelectionAll();
    const QSet<QString> chosen = DiskSelection::defaultSelection(all);
    // App caches sit in the same group as these two rules but are not preselected, so the default
    // goes by rule, not by group.
    EXPECT_EQ(chosen, (QSet<QString>{"/h/developerCaches0", "/h/developerCaches1", "/h/staleBuildFolders0",
                                     "/h/staleBuildFolders1"}));
    // Paths of the Trash and the runtimes may sit in the selection; they never count.
    const QSet<QString> selection{"/h/trash0", "/h/oldSimulatorRuntimes1", "/h/duplicates1", "/nowhere"};
    // Of the four paths, two belong to rules whose items may not move and `/nowhere` matches no
    // item, which leaves one.
    const QList<CleanupItem> items = DiskSelection::selectedItems(all, selection);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].url, "/h/duplicates1");
}

TEST(DiskSelectionTest, WithoutMovedKeepsOrderAndDropsEmptiedFindings)
{
    const QList<DiskFinding> findings{diskSelectionFinding(FindingRule::appCaches),
                                      diskSelectionFinding(FindingRule::duplicates)};
    // The app caches lose both items, so their finding disappears; the duplicates lose one of two
    // and keep their finding with the other item.
    const QList<DiskFinding> left
        = DiskSelection::withoutMoved(findings, {"/h/appCaches0", "/h/appCaches1", "/h/duplicates0"});
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].rule, FindingRule::duplicates);
    EXPECT_EQ(left[0].reason, "Reason.");
    ASSERT_EQ(left[0].items.size(), 1);
    EXPECT_EQ(left[0].items[0].url, "/h/duplicates1");
}

TEST(DiskSelectionTest, FreeableItemsMakeUpTheFreeableFigure)
{
    const QList<DiskFinding> all = diskSelectionAll();
    const QList<CleanupItem> items = DiskSelection::freeableItems(all);
    // The items and the figure are worked out by separate calls, and they must agree or the list
    // would not add up to the number shown. Here both are 14 items of 100 bytes, 1400 in total.
    EXPECT_EQ(DiskAdvice::totalBytes(items), DiskAdvice::freeableBytes(all));
    EXPECT_EQ(items.size(), 2 * 7);
    for (const CleanupItem& item : items) {
        // The title carries the rule's raw value, so it tells where an item came from. Large old
        // files can be selected by hand, as the review figures below show, yet they do not count
        // as freeable.
        EXPECT_FALSE(item.title == "largeOldFiles" || item.title == "trash" || item.title == "oldSimulatorRuntimes")
            << item.title.toStdString();
    }
}

TEST(DiskSelectionTest, TrashReportTexts)
{
    // Every item has the same path, so the counts in the texts are of list entries, not of
    // distinct paths.
    const auto item = [](qint64 bytes) { return CleanupItem{"/h/x", "x", bytes, {}, false, {}, {}}; };
    const QString putBack = "Empty the Trash to finish. Changed your mind? Use Restore.";
    struct Case {
        DiskAdvice::TrashReport report;
        QString title;
        QString message;
        QString cardTitle;
        QString cardMessage;
        // Empty when nothing stayed, and also when nothing moved, since the card's message then
        // already says why.
        QString cardStayed;
    };
    // The sizes in the titles add up moved items alone: with 5 and 7 moved and 9 failed, the title
    // says 12. One and three failures cover the singular and plural wording.
    const QList<Case> cases{
        {{{item(1000000000), item(1000000000)}, {}},
         "Moved " + ByteCount::format(2000000000) + " to the Trash",
         "To undo, restore them from the Trash.",
         "Ready to free " + ByteCount::format(2000000000), putBack, ""},
        {{{item(5), item(7)}, {item(9)}}, "Moved " + ByteCount::format(12) + " to the Trash",
         "1 item was in use or protected and stayed.", "Ready to free " + ByteCount::format(12), putBack,
         "1 item stayed: in use or protected."},
        {{{item(5), item(7), item(1), item(1), item(1), item(1), item(1)}, {item(1), item(2), item(3)}},
         "Moved " + ByteCount::format(17) + " to the Trash", "3 items were in use or protected and stayed.",
         "Ready to free " + ByteCount::format(17), putBack, "3 items stayed: in use or protected."},
        // Nothing moved: no count line, whatever failed.
        {{{}, {item(9), item(3)}}, "Nothing was moved", "The items are in use or protected.", "Nothing was moved",
         "The items are in use or protected.", ""},
        {{{}, {}}, "Nothing was moved", "The items are in use or protected.", "Nothing was moved",
         "The items are in use or protected.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardTitle.toStdString());
        EXPECT_EQ(DiskTrashText::title(c.report), c.title);
        EXPECT_EQ(DiskTrashText::message(c.report), c.message);
        EXPECT_EQ(DiskTrashText::cardTitle(c.report), c.cardTitle);
        EXPECT_EQ(DiskTrashText::cardMessage(c.report), c.cardMessage);
        EXPECT_EQ(DiskTrashText::cardStayed(c.report), c.cardStayed);
    }
}

TEST(DiskSelectionTest, StateAndToggleOfSeveralItems)
{
    const QStringList three{"/h/a", "/h/b", "/h/c"};
    struct Case {
        const char* name;
        QStringList paths;
        QSet<QString> selection;
        // True when all paths are selected, false when none are, and no value when some are.
        std::optional<bool> state;
        QSet<QString> afterToggle;
    };
    // Toggling removes the listed paths if all were selected and adds the missing ones otherwise;
    // `/other`, which is not listed, stays either way. An empty list counts as not selected, and
    // toggling it leaves the selection as it was.
    const Case cases[] = {
        {"none selected", three, {"/other"}, false, {"/other", "/h/a", "/h/b", "/h/c"}},
        {"two of three", three, {"/h/a", "/h/c"}, std::nullopt, {"/h/a", "/h/b", "/h/c"}},
        {"all selected", three, {"/h/a", "/h/b", "/h/c", "/other"}, true, {"/other"}},
        {"no items", {}, {"/h/a"}, false, {"/h/a"}},
        // A path listed twice is still one item: selecting it once makes the list whole.
        {"repeated path", {"/h/a", "/h/a"}, {"/h/a"}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiskSelection::state(c.paths, c.selection), c.state);
        EXPECT_EQ(DiskSelection::toggled(c.paths, c.selection), c.afterToggle);
    }

    // Toggling from some selects all; once more deselects all.
    const QSet<QString> once = DiskSelection::toggled(three, {"/h/a", "/h/b"});
    // Two of three paths were selected, so the first toggle adds `/h/c`; the second finds all
    // three selected and removes them.
    EXPECT_EQ(DiskSelection::state(three, once), true);
    EXPECT_EQ(DiskSelection::state(three, DiskSelection::toggled(three, once)), false);
}

TEST(DiskSelectionTest, MovableItemsOfAGroupLeaveOutWhatMayNotMove)
{
    const QList<DiskFinding> all = diskSelectionAll();
    struct Case {
        FindingGroup group;
        QStringList paths;
    };
    const Case cases[] = {
        {FindingGroup::developerJunk,
         {"/h/developerCaches0", "/h/developerCaches1", "/h/appCaches0", "/h/appCaches1", "/h/staleBuildFolders0",
          "/h/staleBuildFolders1", "/h/oldArchives0", "/h/oldArchives1"}},
        {FindingGroup::oldDownloads, {"/h/oldInstallers0", "/h/oldInstallers1", "/h/oldScreenshots0", "/h/oldScreenshots1"}},
        {FindingGroup::trash, {}},
    };
    // The paths are compared as lists, so the order of findings, and of items within each, is
    // checked along with the membership.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.rawValue().toStdString());
        EXPECT_EQ(DiskSelection::paths(DiskSelection::movableItems(all, c.group)), c.paths);
    }
    // The Trash's paths in the selection do not make its group selected, and its toggle changes nothing.
    const QSet<QString> selection{"/h/trash0", "/h/trash1"};
    const QStringList trash = DiskSelection::paths(DiskSelection::movableItems(all, FindingGroup::trash));
    // The Trash group has no movable items, so these calls get an empty list of paths and fall
    // under the "no items" case above.
    EXPECT_EQ(DiskSelection::state(trash, selection), false);
    EXPECT_EQ(DiskSelection::toggled(trash, selection), selection);
}

TEST(DiskSelectionTest, ReviewFiguresFollowTheSelection)
{
    const QList<DiskFinding> all = diskSelectionAll();
    struct Case {
        const char* name;
        QSet<QString> selection;
        // One row for each group with selected bytes, in group order; three selected items of 100
        // bytes in one group make a single row of 300.
        QList<QPair<FindingGroup, qint64>> rows;
        // Stays false for developer caches and stale build folders, the same two rules that are
        // preselected by default.
        bool ownFiles;
    };
    const Case cases[] = {
        {"safe developer junk only", {"/h/developerCaches0", "/h/staleBuildFolders0", "/h/staleBuildFolders1"},
         {{FindingGroup::developerJunk, 300}}, false},
        {"one large old file added", {"/h/developerCaches0", "/h/largeOldFiles1"},
         {{FindingGroup::developerJunk, 100}, {FindingGroup::bigOldFiles, 100}}, true},
        // App caches are the user's to review although they sit with the developer junk.
        {"app caches", {"/h/appCaches0"}, {{FindingGroup::developerJunk, 100}}, true},
        // Paths of the Trash and of the runtimes count nowhere: no row, no own files.
        {"only what may not move", {"/h/trash0", "/h/oldSimulatorRuntimes0"}, {}, false},
        {"nothing", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiskSelection::selectedBytesByGroup(all, c.selection), c.rows);
        EXPECT_EQ(DiskSelection::selectsOwnFiles(all, c.selection), c.ownFiles);
    }
}

namespace {

// The paths of the tree's nodes with their sizes and files, depth first in child order.
QStringList diskSelectionShape(const DiskItemPtr& node, const QString& root)
{
    // The root's own path is cut off, so its line starts with the space: ` 901 2` means 901 bytes
    // in 2 files at the root.
    QStringList lines{node->url.mid(root.size()) + " " + QString::number(node->size) + " "
                      + QString::number(node->fileCount)};
    for (const DiskItemPtr& child : node->children)
        lines += diskSelectionShape(child, root);
    return lines;
}

} // namespace

// A move's paths leave the scanned tree with what lies below them; the folders above lose their
// bytes and files and keep their children largest first, and nothing else is made anew.
TEST(DiskSelectionTest, TheTreeLosesWhatMovedAndItsFoldersTheirBytes)
{
    const QDateTime day(QDate(2026, 1, 2), QTime(), QTimeZone::utc());
    // The root starts with 2998 bytes in 5 files. Taking out `.npm` (1258) and `.gradle` (839)
    // leaves 901 in 2 files; taking out only the file of 1250 leaves 1748 in 4.
    const DiskItemPtr tree = disk_test::buildTree(
        "/h", {{".npm/_cacache/a", 1250, day}, {".npm/_cacache/b", 8, day}, {".gradle/caches/c", 839, day},
               {"Documents/report.pdf", 900, day}, {".npmrc", 1, day}});
    const struct {
        const char* name;
        QSet<QString> moved;
        QStringList shape;
    } cases[] = {
        {"two caches",
         {"/h/.npm", "/h/.gradle"},
         {" 901 2", "/Documents 900 1", "/Documents/report.pdf 900 1", "/.npmrc 1 1"}},
        // Down a path of folders; the one left with less than its sibling moves behind it.
        {"a file deep inside",
         {"/h/.npm/_cacache/a"},
         {" 1748 4", "/Documents 900 1", "/Documents/report.pdf 900 1", "/.gradle 839 1",
          "/.gradle/caches 839 1", "/.gradle/caches/c 839 1", "/.npm 8 1", "/.npm/_cacache 8 1",
          "/.npm/_cacache/b 8 1", "/.npmrc 1 1"}},
        // A path that only starts like a node's is not below it.
        {"a name's prefix", {"/h/.np"}, diskSelectionShape(tree, "/h")},
        {"nothing", {}, diskSelectionShape(tree, "/h")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DiskItemPtr cut = DiskSelection::withoutMoved(tree, c.moved);
        // The result can be null, and `diskSelectionShape` reads through the pointer without
        // checking.
        ASSERT_TRUE(cut);
        EXPECT_EQ(diskSelectionShape(cut, "/h"), c.shape);
        if (c.moved.isEmpty() || c.shape == diskSelectionShape(tree, "/h")) {
            // This compares pointers, not contents: if no path matched, the very same root must
            // come back.
            EXPECT_EQ(cut, tree) << "an untouched tree is the same tree";
        }
    }
    // What no move touched is shared, not copied.
    const DiskItemPtr cut = DiskSelection::withoutMoved(tree, {"/h/.npm/_cacache/a"});
    // Only the folders above the moved file needed new nodes; `Documents` is the same object in
    // both trees.
    EXPECT_EQ(DiskSelection::find(cut, "/h/Documents"), DiskSelection::find(tree, "/h/Documents"));
    EXPECT_FALSE(DiskSelection::find(cut, "/h/.npm/_cacache/a"));
    EXPECT_EQ(DiskSelection::find(cut, "/h/.npm/_cacache")->size, 8);
    EXPECT_EQ(DiskSelection::find(cut, "/h"), cut);
    EXPECT_FALSE(DiskSelection::find(cut, "/elsewhere"));
    // Moving the root itself gives a null tree, unlike a root that merely lost its children, which
    // stays with zero bytes.
    EXPECT_FALSE(DiskSelection::withoutMoved(tree, {"/h"})) << "the whole tree moved";

    // A folder's fold of small entries carries the folder's path: moving it takes the folder, the
    // fold alone is never taken for it.
    const auto small = std::make_shared<DiskItem>("/s/f", DiskItem::Kind::smallItems, 30, 3, day, std::nullopt,
                                                  std::vector<DiskItemPtr>{});
    const auto big = std::make_shared<DiskItem>("/s/f/big", DiskItem::Kind::file, 70, 1, day, std::nullopt,
                                                std::vector<DiskItemPtr>{});
    // The folder's totals cover both children: 70 and 30 bytes, 1 and 3 files.
    const auto folder = std::make_shared<DiskItem>("/s/f", DiskItem::Kind::folder, 100, 4, day, std::nullopt,
                                                   std::vector<DiskItemPtr>{big, small});
    const auto top = std::make_shared<DiskItem>("/s", DiskItem::Kind::folder, 100, 4, day, std::nullopt,
                                                std::vector<DiskItemPtr>{folder});
    const DiskItemPtr withoutBig = DiskSelection::withoutMoved(top, {"/s/f/big"});
    // With the big file gone, the folder and its fold have the same path, size and file count,
    // hence two equal lines.
    EXPECT_EQ(diskSelectionShape(withoutBig, "/s"), (QStringList{" 30 3", "/f 30 3", "/f 30 3"}));
    // Looked up by `id`, because the path `/s/f` would not tell the fold from its folder. The fold
    // itself was not touched, so the same node is found.
    EXPECT_EQ(DiskSelection::find(withoutBig, small->id), small);
    EXPECT_EQ(diskSelectionShape(DiskSelection::withoutMoved(top, {"/s/f"}), "/s"), QStringList{" 0 0"});
}
