/*
 * Checks the cleaning half of Disk Doctor: the result groups, the review sheet and the card that
 * reports a move. Each test runs one scripted scan or more through the real DiskDoctor, so
 * selection, group totals and reports come from the model, while the trash is a fake that counts
 * attempts, can be held and can refuse items. Small QML scenes made from strings bind the
 * components to that doctor, and clicks and keys go through the window as a user's would. Tests
 * change the model and read the view, or the other way round, so both directions are covered.
 */
#include "diskdoctor/DiskCleaner.h"
#include "diskdoctor/DiskDoctor.h"
#include "support/FakeDiskScan.h"
#include "support/FakePlatform.h"
#include "support/FakeTrash.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <PellandrineCore/disk/DiskFinding.h>
#include <PellandrineCore/system/ByteCount.h>

#include <QtGui/QAccessible>
#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;
using namespace quorvelle;
using pellandrine::ByteCount;
using pellandrine::CleanupItem;
using pellandrine::FindingRule;

// The done screen's result groups, the review sheet and the result card over Disk Doctor after a
// scripted scan of a temp home: developer junk (two caches and a build folder, selected by the
// scan), two old installers, a duplicate and the Trash.
class DiskReviewViewsTest : public testing::Test {
protected:
    // The cleaner comes first, as the doctor keeps to the pointer it is given. The finish callback
    // only counts, which lets a test tell one completed move from two.
    DiskReviewViewsTest()
    {
        cleaner = std::make_unique<DiskCleaner>(DiskCleaner::Services{home.home(), trash.move()});
        cleaner->onFinish = [this](const QString&, const QString&) { ++finishes; };
        doctor = std::make_unique<DiskDoctor>(
            home.home(), cleaner.get(), nullptr,
            DiskDoctor::Services{.model = fakes.languageModel(),
                                 .clock = fakes.clock(),
                                 .scheduler = fakes.scheduler(),
                                 .dataHome = home.dataHome(),
                                 .openURL = [this](const QUrl& url) {
                                     // Records the address instead of opening anything and reports
                                     // success, so a press on "Open" can be counted.
                                     opened << url.toString();
                                     return true;
                                 },
                                 .walk = scan.walk(),
                                 .analyze = scan.analyze(),
                                 .formatDate = {}});
    }

    // Writes a real one-byte file, so the cleaner has something to move. The size in the item is
    // the scripted one: the view shows 300 million bytes for a file holding a single "x".
    CleanupItem item(const QString& relative, qint64 bytes)
    {
        const QString path = home.write(relative, "x");
        return CleanupItem{path, QFileInfo(path).fileName(), bytes, std::nullopt, false, {}, false};
    }

    // Can be called again within one test: the files are written anew, and the counter gives the
    // next walk's index. The scan selects the three items of the first two rules, 300 + 120 + 80 =
    // 500 million bytes, and leaves the installers, the duplicate and the Trash unselected.
    void scanned()
    {
        scan.setFindings({
            {FindingRule::developerCaches,
             {item(".cache/pip/wheels", 300'000'000), item(".cache/yarn/v6", 120'000'000)},
             "Caches."},
            {FindingRule::staleBuildFolders, {item("old/app/node_modules/x", 80'000'000)}, "Builds."},
            {FindingRule::oldInstallers,
             {item("Downloads/tool.deb", 40'000'000), item("Downloads/editor.AppImage", 160'000'000)},
             "Installers."},
            {FindingRule::duplicates, {item("Documents/copy.pdf", 5'000'000)}, "Copies."},
            {FindingRule::trash, {item(".local/share/Trash/files/old", 7'000'000)}, "Trash."},
        });
        doctor->scanHome();
        ASSERT_TRUE(scan.waitForWalks(walks + 1));
        // The root's numbers agree with the findings above: seven items whose sizes add up to 712
        // million bytes.
        auto root = std::make_shared<pellandrine::DiskItem>(
            home.home(), pellandrine::DiskItem::Kind::folder, 712'000'000, 7,
            QDateTime(QDate(2026, 1, 2), QTime(), Qt::UTC), std::nullopt, std::vector<pellandrine::DiskItemPtr>{});
        scan.finish(walks++, pellandrine::DiskScanOutcome{pellandrine::DiskScanResult{root, {}}, false, {}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return doctor->phase() == DiskDoctor::Phase::done; }, 20000));
    }

    // The done screen's card and the sheet over it, in a window of the window's size.
    // Built apart: the review's cards at a width of their own, without the window around them.
    QQuickItem* host()
    {
        // The caller owns the returned item and should let it go before the fixture's doctor. The
        // tests hold it in a local unique_ptr, which does that. The sheet is part of the scene
        // from the start but opens only when the doctor is set to reviewing.
        return harness.load(QStringLiteral("import QtQuick\nimport Quorvelle\nRectangle {\n"
                                           " required property DiskDoctor doctor\n"
                                           " width: 620; height: 680; color: Qt.rgba(0.06, 0.06, 0.06, 1)\n"
                                           " DiskResultGroups { objectName: \"groups\"; x: 100; y: 40; width: 420; doctor: parent.doctor }\n"
                                           " DiskReviewSheet { objectName: \"sheet\"; doctor: parent.doctor }\n}"),
                            {{"doctor", QVariant::fromValue(doctor.get())}});
    }

    // A real mouse click at the centre of the item, sent through its window. Unlike emitting the
    // signal, it has no effect on a disabled button, which the tests of the Move button depend on.
    // The item must already be in a window.
    void click(QQuickItem* item)
    {
        QTest::mouseClick(item->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // The sheet lies in the window's overlay, outside the host's object tree.
    static QString sheetText(QQuickItem* window, const char* name)
    {
        // A missing item gives a marker text, so a sheet that is not there cannot pass for one
        // with an empty text.
        QQuickItem* item = itemNamed(window, QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }

    // The doctor's selection is keyed by full path, so tests turn their relative names into the
    // same form that item() stores.
    QString pathOf(const QString& relative) const { return home.home() + "/" + relative; }

    // Declared in the order of use: the home before the fakes built on it, the cleaner before the
    // doctor that points to it. Destruction runs the other way round.
    TempHome home;
    FakePlatform fakes{home};
    FakeDiskScan scan;
    FakeTrash trash;
    std::unique_ptr<DiskCleaner> cleaner;
    std::unique_ptr<DiskDoctor> doctor;
    ViewHarness harness;
    QStringList opened;
    int finishes = 0;
    // Walks finished so far, and so the index of the next walk to finish.
    int walks = 0;
};

// One row of each kind is compared with the model: fully selected, partly selected, unselected,
// and the Trash, which has a button in place of a box.
TEST_F(DiskReviewViewsTest, GroupRowsWithTheirBoxesTheTrashsOpenAndTheHelpPopover)
{
    scanned();
    // Selects one of the two installers before the scene is made, 40 of 200 million bytes, so the
    // row starts half selected. Its size still reads 200 million, because a row states what the
    // group holds and not what is chosen.
    doctor->toggle(pathOf("Downloads/tool.deb"));
    std::unique_ptr<QQuickItem> root(host());
    ASSERT_NE(root, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(root.get(), "disk-result-groups", QSize(620, 680)).isEmpty());

    struct RowCase {
        const char* group;
        const char* title;
        qint64 bytes;
        int checkState; // -1: the Trash's "Open" instead of a box
    };
    // Developer junk joins two rules, the caches with 420 million bytes and the build folders with
    // 80 million, hence 500 million in one row.
    const RowCase rows[] = {
        {"developerJunk", "Developer junk", 500'000'000, Qt::Checked},
        {"oldDownloads", "Old downloads", 200'000'000, Qt::PartiallyChecked},
        {"duplicates", "Duplicates", 5'000'000, Qt::Unchecked},
        {"trash", "Trash", 7'000'000, -1},
    };
    for (const RowCase& r : rows) {
        SCOPED_TRACE(r.group);
        QQuickItem* row = itemNamed(root.get(), QStringLiteral("group-") + r.group);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(itemWithText(row, r.title), nullptr);
        EXPECT_EQ(textOfChild(row, "groupSize"), ByteCount::format(r.bytes));
        // Exactly one of the two controls may show: the box for a group that can be selected,
        // "Open" for the Trash. The box's state is read only where there is a box.
        EXPECT_EQ(REQUIRED(itemNamed(row, "groupCheck"))->isVisible(), r.checkState >= 0);
        EXPECT_EQ(REQUIRED(itemNamed(row, "openTrash"))->isVisible(), r.checkState < 0);
        if (r.checkState >= 0) {
            EXPECT_EQ(REQUIRED(itemNamed(row, "groupCheck"))->property("checkState").toInt(), r.checkState);
        }
    }
    EXPECT_EQ(REQUIRED(itemNamed(root.get(), "group-developerJunk"))->height(), 48);

    // The half-selected box selects the rest; the box follows the model.
    QQuickItem* downloads = itemNamed(root.get(), "group-oldDownloads");
    // From the half state a click goes to fully selected and not to empty, so the AppImage left
    // out until now joins the selection.
    click(itemNamed(downloads, "groupCheck"));
    EXPECT_EQ(REQUIRED(itemNamed(downloads, "groupCheck"))->property("checkState").toInt(), int(Qt::Checked));
    EXPECT_TRUE(doctor->selection().contains(pathOf("Downloads/editor.AppImage")));

    click(itemNamed(itemNamed(root.get(), "group-trash"), "openTrash"));
    EXPECT_EQ(opened.size(), 1);

    // "?" asks for the group's explanations and shows them under rule titles, as the group has two.
    click(itemNamed(itemNamed(root.get(), "group-developerJunk"), "help"));
    // The popover lies in the window's overlay, so the search begins at the window's content item
    // and not at the row.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !itemsNamed(root->window()->contentItem(), "explanation").isEmpty(); }, 20000));
    EXPECT_TRUE(doctor->explanations().contains("developerCaches"));
    EXPECT_TRUE(doctor->explanations().contains("staleBuildFolders"));
    QQuickItem* overlay = root->window()->contentItem();
    EXPECT_NE(itemWithText(overlay, "Developer caches"), nullptr);
    EXPECT_NE(itemWithText(overlay, "Build folders in old projects"), nullptr);
    // One explanation for each of the group's two rules; neither may be hidden or blank.
    for (QQuickItem* text : itemsNamed(overlay, "explanation")) {
        EXPECT_TRUE(text->isVisible());
        EXPECT_FALSE(text->property("text").toString().isEmpty());
    }
    ASSERT_FALSE(harness.grab("disk-result-groups-help").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The title's amount, the message and the rows all depend on the selection, and they have to
// change while the sheet is open.
TEST_F(DiskReviewViewsTest, TheSheetStatesTheMoveAndItsRowsFollowTheSelection)
{
    scanned();
    std::unique_ptr<QQuickItem> root(host());
    ASSERT_NE(root, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(root.get(), "disk-review-sheet", QSize(620, 680)).isEmpty());
    QQuickItem* window = root->window()->contentItem();
    doctor->setReviewing(true);
    // The sheet's content may not exist until it opens, so the title item is waited for before
    // anything is read from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(window, "sheetTitle") != nullptr; }, 20000));
    ASSERT_FALSE(harness.grab("disk-review-sheet").isEmpty());
    EXPECT_EQ(sheetText(window, "sheetTitle"), "Move " + ByteCount::format(500'000'000) + " to the Trash?");
    // A screen reader names the sheet (the popup's own item, around its content) by its question.
    QAccessibleInterface* sheet = QAccessible::queryAccessibleInterface(itemNamed(window, "sheetTitle")
        ->parentItem()->parentItem()->parentItem());
    // The interface is taken three parents above the title, so another item placed between the
    // title and the popup would make this look at the wrong one.
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->role(), QAccessible::Dialog);
    EXPECT_EQ(sheet->text(QAccessible::Name), sheetText(window, "sheetTitle"));
    EXPECT_EQ(sheetText(window, "sheetMessage"),
              "Apps and tools make these again. You can put them back from the Trash.");
    // Only groups with something selected get a row. After the scan that is developer junk alone;
    // the unselected installers and the Trash have none.
    EXPECT_NE(itemNamed(window, "review-developerJunk"), nullptr);
    EXPECT_EQ(itemNamed(window, "review-oldDownloads"), nullptr);
    EXPECT_EQ(itemNamed(window, "review-trash"), nullptr);
    EXPECT_NE(itemWithText(itemNamed(window, "review-developerJunk"), ByteCount::format(500'000'000)), nullptr);

    // One installer of the user's own: the other message, and its group's row.
    doctor->toggle(pathOf("Downloads/editor.AppImage"));
    // The new choice adds 160 million bytes to the 500 million, so the title goes to 660 million,
    // and an installer among the items is enough to change the message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemNamed(window, "review-oldDownloads") != nullptr; }, 20000));
    EXPECT_EQ(sheetText(window, "sheetMessage"),
              "Some of these are your own files. You can put them back from the Trash.");
    EXPECT_EQ(sheetText(window, "sheetTitle"), "Move " + ByteCount::format(660'000'000) + " to the Trash?");
    ASSERT_FALSE(harness.grab("disk-review-sheet-own-files").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Goes through the ways out of the sheet one after another on the same scene. The attempt count
// stays at 0 through every step before the one real move, so each check also covers the steps
// before it.
TEST_F(DiskReviewViewsTest, OnlyTheSheetsMoveMovesAndOnlyOnce)
{
    scanned();
    std::unique_ptr<QQuickItem> root(host());
    ASSERT_NE(root, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(harness.render(root.get(), "disk-review-move", QSize(620, 680)).isEmpty());
    QQuickItem* window = root->window()->contentItem();
    // The window has to be active before keys and focus can be tested.
    root->window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root->window()));

    // Escape and Cancel close the sheet and move nothing.
    doctor->setReviewing(true);
    // The button may not exist yet, or may exist but still be hidden, so both are waited for
    // before the sheet is used.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return itemNamed(window, "cancel") && REQUIRED(itemNamed(window, "cancel"))->isVisible(); }, 20000));
    QTest::keyClick(root->window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !doctor->isReviewing(); }, 20000));
    doctor->setReviewing(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return itemNamed(window, "cancel") && REQUIRED(itemNamed(window, "cancel"))->isVisible(); }, 20000));
    click(itemNamed(window, "cancel"));
    EXPECT_FALSE(doctor->isReviewing());
    EXPECT_EQ(trash.attempts(), 0);
    EXPECT_EQ(finishes, 0);

    // The keys: the sheet opens with the keyboard on Cancel, so a Return moves nothing; Tab goes
    // to Move to Trash and back, never to the window behind.
    const auto focusedOn = [&](const char* name) {
        // Waits for the focus instead of reading it once, because it can arrive after the key
        // press or the opening has returned. False if it does not come in time.
        return QTest::qWaitFor([&] {
            QQuickItem* item = itemNamed(window, name);
            return item && item->hasActiveFocus();
        }, 20000);
    };
    doctor->setReviewing(true);
    ASSERT_TRUE(focusedOn("cancel"));
    QTest::keyClick(root->window(), Qt::Key_Tab);
    EXPECT_TRUE(focusedOn("move"));
    QTest::keyClick(root->window(), Qt::Key_Tab);
    EXPECT_TRUE(focusedOn("cancel"));
    QTest::keyClick(root->window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !doctor->isReviewing(); }, 20000));
    EXPECT_EQ(trash.attempts(), 0);

    // With nothing selected the Move button is disabled and a click on it does nothing.
    const QSet<QString> chosen = doctor->selection();
    // The group is fully selected, so toggling it clears all three items.
    doctor->toggleGroup(QStringLiteral("developerJunk"));
    ASSERT_TRUE(doctor->selectedItems().isEmpty());
    doctor->setReviewing(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return itemNamed(window, "move") && REQUIRED(itemNamed(window, "move"))->isVisible(); }, 20000));
    // Fetched once and used to the end. The sheet stays open from here until the move is over, so
    // the pointer remains good and shows the button changing with the model.
    QQuickItem* move = itemNamed(window, "move");
    EXPECT_FALSE(move->isEnabled());
    click(move);
    EXPECT_EQ(trash.attempts(), 0);

    // Selected again: one click moves through the cleaner once. While it runs the button reads
    // "Moving…", is disabled, and further clicks add nothing.
    doctor->toggleGroup(QStringLiteral("developerJunk"));
    ASSERT_EQ(doctor->selection(), chosen);
    ASSERT_TRUE(move->isEnabled());
    // Held before the click, so the move cannot finish before its busy state has been looked at.
    trash.setHeld(true);
    click(move);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaner->isTrashing(); }, 20000));
    EXPECT_EQ(itemWithText(move, "Moving…") != nullptr, true);
    EXPECT_FALSE(move->isEnabled());
    // A second click and a Return while the move is running; either would add a move if the button
    // still took input.
    click(move);
    QTest::keyClick(root->window(), Qt::Key_Return);
    trash.setHeld(false);
    // Both conditions are needed: the report has to be there and the cleaner idle before the
    // totals are final.
    ASSERT_TRUE(QTest::qWaitFor([&] { return doctor->hasReport() && !cleaner->isTrashing(); }, 20000));
    EXPECT_EQ(finishes, 1);
    // One attempt for each selected item: the two caches and the build folder. A second run would
    // raise the count above 3, and finishes above 1.
    EXPECT_EQ(trash.attempts(), 3);
    EXPECT_FALSE(doctor->isReviewing());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Runs the same selection through three results: everything moves, one item is refused, all are
// refused. The scan's three items are the whole selection each time, so the expected amounts
// follow from what is in use.
TEST_F(DiskReviewViewsTest, TheResultCardForEachOutcome)
{
    // Paths in inUse are relative to the home, and an empty stayed text means that the line is to
    // be hidden.
    struct Case {
        const char* name;
        QSet<QString> inUse;
        QString title;
        QString message;
        QString stayed;
        int mood;
    };
    const QString putBack = "Empty the Trash to finish. Changed your mind? Use Restore.";
    // With the yarn cache refused, 500 - 120 = 380 million bytes are ready to free. When nothing
    // moves, the message itself gives the reason, so there is no separate line, and the mood goes
    // from 3 to 6.
    const Case cases[] = {
        {"all-moved", {}, "Ready to free " + ByteCount::format(500'000'000), putBack, "", 3},
        {"some-stayed", {".cache/yarn/v6"}, "Ready to free " + ByteCount::format(380'000'000), putBack,
         "1 item stayed: in use or protected.", 3},
        {"nothing-moved", {".cache/yarn/v6", ".cache/pip/wheels", "old/app/node_modules/x"}, "Nothing was moved",
         "The items are in use or protected.", "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case scans anew, which writes the items back and clears the last report.
        scanned();
        // The fake trash compares full paths, which are known only once the temp home exists, so
        // the table's relative names are completed here.
        QSet<QString> inUse;
        for (const QString& relative : c.inUse)
            inUse.insert(pathOf(relative));
        trash.setInUse(inUse);
        // Calls the model directly and skips the sheet; only the report that comes out of the move
        // matters here.
        doctor->trashSelection(doctor->selectedItems());
        ASSERT_TRUE(QTest::qWaitFor([&] { return doctor->hasReport() && !cleaner->isTrashing(); }, 20000));

        // Made after the report is there, and gone at the end of the round, before the next scan
        // replaces that report.
        std::unique_ptr<QQuickItem> card(harness.load(
            QStringLiteral("import QtQuick\nimport Quorvelle\nRectangle {\n"
                           " required property DiskDoctor doctor\n"
                           " width: 620; height: 420; color: Qt.rgba(0.06, 0.06, 0.06, 1)\n"
                           " DiskResultCard { objectName: \"card\"; anchors.centerIn: parent; doctor: parent.doctor }\n}"),
            {{"doctor", QVariant::fromValue(doctor.get())}}));
        ASSERT_NE(card, nullptr) << harness.messages().join('\n').toStdString();
        ASSERT_FALSE(harness.render(card.get(), QStringLiteral("disk-result-card-") + c.name, QSize(620, 420)).isEmpty());
        EXPECT_EQ(textOfChild(card.get(), "resultTitle"), c.title);
        EXPECT_EQ(textOfChild(card.get(), "resultMessage"), c.message);
        // The line is checked even when it is hidden: its text has to be empty then, and its
        // colour is the warning orange in every case.
        EXPECT_EQ(REQUIRED(itemNamed(card.get(), "resultStayed"))->isVisible(), !c.stayed.isEmpty());
        EXPECT_EQ(textOfChild(card.get(), "resultStayed"), c.stayed);
        EXPECT_EQ(REQUIRED(itemNamed(card.get(), "card"))->property("buddyMood").toInt(), c.mood);
        EXPECT_EQ(
            REQUIRED(itemNamed(card.get(), "resultStayed"))->property("color").value<QColor>(), QColor("#ff9f0a"));

        // "Done" clears the report in the doctor, and the check needs no wait because the click
        // takes effect at once.
        click(itemNamed(card.get(), "done"));
        EXPECT_FALSE(doctor->hasReport());
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    }
}
