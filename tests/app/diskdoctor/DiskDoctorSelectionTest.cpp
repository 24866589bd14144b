/*
 * Checks how selecting findings works after a home scan: check boxes for a whole group or a list
 * of paths, the figures for the review, and when a move to the Trash is allowed. Each test begins
 * with the same completed scan, which leaves the two developer cache items selected, 40,000,000
 * bytes together. The tests then change the selection and compare both the state and the number of
 * signals, since one press must notify observers once however many items it changes.
 */
#include "DiskDoctorFixture.h"

#include <PellandrineCore/disk/FindingGroup.h>

using namespace testing_support;
using pellandrine::FindingGroup;

class DiskDoctorSelectionTest : public DiskDoctorFixture {};

// The group check boxes over the model's findings: developer caches (two items, selected after the
// scan), a duplicate, a large old file and the Trash.
TEST_F(DiskDoctorSelectionTest, GroupBoxesSelectOnlyWhatMayMoveAndTellObserversOnce)
{
    completeHomeScan(standardFindings());
    const QString a = home.home() + "/.cache/tool/a";
    QSignalSpy changed(doctor.get(), &quorvelle::DiskDoctor::selectionChanged);

    // Asked by enum, a group answers true, false or, when only part of it is selected, no value.
    // Asked by name, it answers with a Qt check state as an int.
    EXPECT_EQ(doctor->isGroupSelected(FindingGroup::developerJunk), true);
    EXPECT_EQ(doctor->isGroupSelected(FindingGroup::duplicates), false);
    EXPECT_EQ(doctor->isGroupSelected(FindingGroup::oldDownloads), false);

    doctor->toggle(a);
    EXPECT_EQ(doctor->isGroupSelected(FindingGroup::developerJunk), std::nullopt);
    EXPECT_EQ(doctor->isGroupSelected(QStringLiteral("developerJunk")), int(Qt::PartiallyChecked));
    // Drops the signal of the single toggle above, so that each step counts only its own.
    changed.clear();

    // One press of a group's box: the state the box shows afterwards and how many selection
    // signals the press sends.
    struct Step {
        const char* group;
        int stateAfter;
        int notifications;
    };
    // The order matters, as each step starts from the selection the last one left. The caches
    // begin partly selected, so the first press completes them and the second clears them.
    const Step steps[] = {
        {"developerJunk", Qt::Checked, 1},
        {"developerJunk", Qt::Unchecked, 1},
        {"duplicates", Qt::Checked, 1},
        // The Trash's items never move: its box stays empty and pressing it changes nothing.
        {"trash", Qt::Unchecked, 0},
        {"no such group", Qt::Unchecked, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.group);
        const QSet<QString> before = doctor->selection();
        doctor->toggleGroup(QString::fromLatin1(step.group));
        EXPECT_EQ(doctor->isGroupSelected(QString::fromLatin1(step.group)), step.stateAfter);
        EXPECT_EQ(changed.size(), step.notifications);
        if (step.notifications == 0) {
            EXPECT_EQ(doctor->selection(), before);
        }
        changed.clear();
    }
    // The caches were cleared again and the Trash was never added, so the duplicate of 5,000,000
    // bytes is all that remains.
    EXPECT_EQ(doctor->selectedItems().size(), 1);
    EXPECT_EQ(doctor->selectedBytes(), 5'000'000);
}

TEST_F(DiskDoctorSelectionTest, AFindingsBoxSelectsAllOfTwoOfThreeThenNone)
{
    completeHomeScan(standardFindings());
    const QStringList three{home.home() + "/.cache/tool/a", home.home() + "/.cache/tool/b",
                            home.home() + "/Documents/copy.pdf"};
    QSignalSpy changed(doctor.get(), &quorvelle::DiskDoctor::selectionChanged);

    // The scan selected both cache items but not the copy, so two of the three are selected.
    EXPECT_EQ(doctor->isAllSelected(three), int(Qt::PartiallyChecked));
    doctor->toggleAll(three);
    EXPECT_EQ(doctor->isAllSelected(three), int(Qt::Checked));
    // From a partial state the press adds what is missing rather than clearing the rest.
    EXPECT_EQ(changed.size(), 1);
    doctor->toggleAll(three);
    EXPECT_EQ(doctor->isAllSelected(three), int(Qt::Unchecked));
    EXPECT_TRUE(doctor->selection().isEmpty());
    // Three paths leave the selection in a single signal.
    EXPECT_EQ(changed.size(), 2);
    // An empty list counts as unchecked, although all of its no items could be said to be
    // selected.
    EXPECT_EQ(doctor->isAllSelected(QStringList{}), int(Qt::Unchecked));
}

TEST_F(DiskDoctorSelectionTest, ReviewFiguresAndTheMoveAllowance)
{
    completeHomeScan(standardFindings());
    // Caches do not count as the user's own files; the large old file selected below does.
    EXPECT_FALSE(doctor->selectsOwnFiles());
    QVariantList rows = doctor->reviewRows();
    // Only groups with something selected get a row: one for the caches now, a second once the
    // large file joins them.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toMap().value("group").toString(), "developerJunk");
    EXPECT_EQ(rows[0].toMap().value("bytes").toLongLong(), 40'000'000);

    doctor->toggle(home.home() + "/big.iso");
    EXPECT_TRUE(doctor->selectsOwnFiles());
    rows = doctor->reviewRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].toMap().value("title").toString(), "Big old files");

    QSignalSpy allowance(doctor.get(), &quorvelle::DiskDoctor::canTrashChanged);
    EXPECT_TRUE(doctor->canTrash());
    // Holding the trash keeps the move unfinished, so the state during it can be checked without
    // racing its end.
    trash.setHeld(true);
    doctor->trashSelected();
    EXPECT_FALSE(doctor->canTrash());
    trash.setHeld(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->hasReport() && doctor->canTrash(); }, 20000));
    // Withdrawn once when the move began and given back once when it ended.
    EXPECT_EQ(allowance.size(), 2);
}
