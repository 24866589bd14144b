#include <PellandrineCore/disk/DiskAdvice.h>
#include <PellandrineCore/disk/DiskSelection.h>
#include <PellandrineCore/disk/DiskTrashText.h>
#include <PellandrineCore/system/ByteCount.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// One finding per rule, each with two items named after the rule.
DiskFinding diskSelectionFinding(FindingRule rule, qint64 each = 100)
{
    DiskFinding finding{rule, {}, QStringLiteral("Reason.")};
    for (int i = 0; i < 2; ++i)
        finding.items.append(CleanupItem{"/h/" + rule.rawValue() + QString::number(i), rule.rawValue(), each, {},
                                         false, {}, {}});
    return finding;
}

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
    const QList<DiskSelection::Group> groups = DiskSelection::groups(findings);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].first, FindingGroup::developerJunk);
    ASSERT_EQ(groups[0].second.size(), 2);
    EXPECT_EQ(groups[0].second[0].rule, FindingRule::oldArchives);
    EXPECT_EQ(groups[0].second[1].rule, FindingRule::developerCaches);
    EXPECT_EQ(groups[1].first, FindingGroup::trash);

    EXPECT_TRUE(DiskSelection::groups({diskSelectionFinding(FindingRule::oldSimulatorRuntimes)}).isEmpty());
}

TEST(DiskSelectionTest, DefaultAndSelectedItemsSkipWhatMayNotMove)
{
    const QList<DiskFinding> all = diskSelectionAll();
    const QSet<QString> chosen = DiskSelection::defaultSelection(all);
    EXPECT_EQ(chosen, (QSet<QString>{"/h/developerCaches0", "/h/developerCaches1", "/h/staleBuildFolders0",
                                     "/h/staleBuildFolders1"}));
    // Paths of the Trash and the runtimes may sit in the selection; they never count.
    const QSet<QString> selection{"/h/trash0", "/h/oldSimulatorRuntimes1", "/h/duplicates1", "/nowhere"};
    const QList<CleanupItem> items = DiskSelection::selectedItems(all, selection);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].url, "/h/duplicates1");
}

TEST(DiskSelectionTest, WithoutMovedKeepsOrderAndDropsEmptiedFindings)
{
    const QList<DiskFinding> findings{diskSelectionFinding(FindingRule::appCaches),
                                      diskSelectionFinding(FindingRule::duplicates)};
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
    EXPECT_EQ(DiskAdvice::totalBytes(items), DiskAdvice::freeableBytes(all));
    EXPECT_EQ(items.size(), 2 * 7);
    for (const CleanupItem& item : items) {
        EXPECT_FALSE(item.title == "largeOldFiles" || item.title == "trash" || item.title == "oldSimulatorRuntimes")
            << item.title.toStdString();
    }
}

TEST(DiskSelectionTest, TrashReportTexts)
{
    const auto item = [](qint64 bytes) { return CleanupItem{"/h/x", "x", bytes, {}, false, {}, {}}; };
    struct Case {
        DiskAdvice::TrashReport report;
        QString title;
        QString message;
    };
    const QList<Case> cases{
        {{{item(1000000000), item(1000000000)}, {}},
         "Moved " + ByteCount::format(2000000000) + " to the Trash",
         "To undo, restore them from the Trash."},
        {{{item(5), item(7)}, {item(9)}}, "Moved " + ByteCount::format(12) + " to the Trash",
         "1 items were in use or protected and stayed."},
        {{{}, {item(9), item(3)}}, "Nothing was moved", "The items are in use or protected."},
        {{{}, {}}, "Nothing was moved", "The items are in use or protected."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DiskTrashText::title(c.report), c.title);
        EXPECT_EQ(DiskTrashText::message(c.report), c.message);
    }
}
