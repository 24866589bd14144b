/*
 * Checks the exact texts that DiskDoctorFacts builds from scan results: the instructions, the
 * facts about a scan, a finding or an item, and the prompts wrapped around those facts. Findings
 * and trees are made in memory, so no disk is read. Expected sizes go through ByteCount::format,
 * which leaves these tests to pin the layout, the order and the limits on length but not how a
 * number is written.
 */
#include <PellandrineCore/disk/DiskDoctorFacts.h>

#include "DiskFixtures.h"
#include "DiskTreeBuilder.h"

#include <PellandrineCore/system/ByteCount.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// Makes items named /h/f0, /h/f1 and so on, all of one size, so a cut list shows by its last name
// where it ended.
DiskFinding diskDoctorFactsFinding(FindingRule rule, int items, qint64 each = 2000000)
{
    DiskFinding finding{rule, {}, QStringLiteral("Because.")};
    for (int i = 0; i < items; ++i)
        finding.items.append(CleanupItem{QStringLiteral("/h/f%1").arg(i), QStringLiteral("f"), each, {}, false, {}, {}});
    return finding;
}

// Passed to itemFacts as its date formatter, which keeps the expected text free of the machine's
// locale.
QString diskDoctorFactsDate(const QDateTime& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TEST(DiskDoctorFactsTest, InstructionsAreFiveLinesInThisDesktopsWords)
{
    const QString text = DiskDoctorFacts::instructions();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Only the first and last lines are compared word for word. The length checked further down
    // also notices an edit to the three between them, if it changes the number of characters.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "You are Buddy, the helper in Disk Doctor, a disk cleanup tool in Quorvelle for Linux.");
    EXPECT_EQ(lines[4], "When you are not sure, tell the user to check the item in Files first.");
    // The other desktop's text was 448 characters; "Finder" became "Files".
    EXPECT_EQ(text.size(), 447);
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
}

TEST(DiskDoctorFactsTest, ScanFactsListSixLargestAndEveryFinding)
{
    const QDateTime when = disk_test::testNow();
    QList<disk_test::TreeFile> files;
    // Eight folders from d0 with 9,000,000 bytes down to d7 with 2,000,000, two more than the text
    // may list.
    for (int i = 0; i < 8; ++i)
        files.append({QStringLiteral("d%1/file").arg(i), qint64(9 - i) * 1000000, when});
    const DiskItemPtr root = disk_test::buildTree(QStringLiteral("/h"), files);
    const QString facts = DiskDoctorFacts::scanFacts(
        *root, {diskDoctorFactsFinding(FindingRule::developerCaches, 1), diskDoctorFactsFinding(FindingRule::trash, 1)});
    const QStringList lines = facts.split(QLatin1Char('\n'));
    // The scan line, a heading, six folders, a second heading and two findings make 11 lines.
    ASSERT_EQ(lines.size(), 1 + 1 + 6 + 1 + 2) << facts.toStdString();
    EXPECT_EQ(lines[0], "Scanned /h: " + ByteCount::format(root->size) + ", 8 files.");
    EXPECT_EQ(lines[2], "- d0: " + ByteCount::format(9000000));
    // The sixth and last folder is d5, with (9 - 5) * 1,000,000 bytes; d6 and d7 are dropped.
    EXPECT_EQ(lines[7], "- d5: " + ByteCount::format(4000000));
    EXPECT_EQ(lines[9], "- Developer caches: " + ByteCount::format(2000000) + ", risk Safe");
    // The Trash carries an extra "shown only", which the developer caches above do not.
    EXPECT_EQ(lines[10], "- The Trash: " + ByteCount::format(2000000) + ", risk Safe, shown only");

    // An empty scan still names its three parts.
    const DiskItemPtr empty = disk_test::buildTree(QStringLiteral("/e"), {});
    // The scan line and both headings remain even with nothing below them.
    EXPECT_EQ(DiskDoctorFacts::scanFacts(*empty, {}).split(QLatin1Char('\n')).size(), 3);
}

TEST(DiskDoctorFactsTest, FindingFactsSendEightItemsAtMost)
{
    const QString facts = DiskDoctorFacts::findingFacts(diskDoctorFactsFinding(FindingRule::appCaches, 12));
    const QStringList lines = facts.split(QLatin1Char('\n'));
    // One heading and eight of the twelve items. No line tells that four were left out.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "App caches, risk Review. Rule: Because.");
    EXPECT_EQ(lines[8], "- /h/f7: " + ByteCount::format(2000000));
}

TEST(DiskDoctorFactsTest, ItemFactsWithAndWithoutAnAccessDate)
{
    // Noon UTC, formatted in UTC, so the printed day does not depend on the machine's time zone.
    const QDateTime changed = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    const DiskItem opened(QStringLiteral("/h/a.bin"), DiskItem::Kind::file, 5000000, 1, changed,
                          QDateTime(QDate(2026, 4, 2), QTime(12, 0), Qt::UTC), {});
    EXPECT_EQ(DiskDoctorFacts::itemFacts(opened, QStringLiteral("Rule."), diskDoctorFactsDate),
              "Path: /h/a.bin\nKind: file, " + ByteCount::format(5000000)
                  + ", 1 file\nLast changed: 2026-03-01\nLast opened: 2026-04-02\nThe app's rule-based view: Rule.");
    const DiskItem folder(QStringLiteral("/h/d"), DiskItem::Kind::folder, 5000000, 3, changed, std::nullopt, {});
    // Without an access date the "Last opened" line stays as an empty line, hence the two line
    // breaks in a row.
    EXPECT_TRUE(DiskDoctorFacts::itemFacts(folder, QStringLiteral("Rule."), diskDoctorFactsDate)
                    .endsWith("Last changed: 2026-03-01\n\nThe app's rule-based view: Rule."));
}

TEST(DiskDoctorFactsTest, PromptsAroundTheFacts)
{
    struct Case {
        QString question;
        QString asked;
    };
    // Space around a question is trimmed, and a question that is empty after that becomes the
    // default one.
    const QList<Case> cases{{"", "Is it safe to delete this?"},
                            {" \n\t", "Is it safe to delete this?"},
                            {"  What is it?\n", "What is it?"}};
    for (const Case& c : cases)
        EXPECT_EQ(DiskDoctorFacts::questionPrompt(c.question, "F"), "Question: " + c.asked + "\nThe item:\nF");
    EXPECT_EQ(DiskDoctorFacts::headlinePrompt("F"),
              "Write one short sentence, at most 15 words, about what this disk scan can free.\nF");
}
