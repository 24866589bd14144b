/*
 * Drives the Disk Doctor view over a real DiskDoctor and DiskCleaner whose walks, analyses,
 * language model and trash are fakes, so a test decides when a scan reports, ends or fails. A test
 * scripts the findings, starts a walk, waits until the fake has received it, finishes it by index
 * and waits for the model's phase before reading the view. Items are found by object name or text,
 * and fades, focus and popups are polled because they settle in later turns of the event loop. The
 * fixture owns the model and the view, and one view serves all the pictures of a test.
 */
#include "dock/kit/AnimationPlayer.h"
#include "diskdoctor/DiskCleaner.h"
#include "diskdoctor/DiskDoctor.h"
#include "support/FakeDiskScan.h"
#include "support/FakeLanguageModel.h"
#include "support/FakePlatform.h"
#include "support/FakeTrash.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <PellandrineCore/disk/DiskFinding.h>
#include <PellandrineCore/disk/DiskItem.h>
#include <PellandrineCore/system/ByteCount.h>

#include <QtCore/QMetaObject>
#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace testing_support;
using namespace quorvelle;
using pellandrine::DiskScanOutcome;
using pellandrine::FindingRule;
using Phase = DiskDoctor::Phase;

namespace {

// The Disk Doctor window's content over the model with a scripted walk and analysis, rendered at
// the window's size on its own grey.
class DiskDoctorViewTest : public testing::Test {
protected:
    // The cleaner is built first because the doctor receives it as a raw pointer. The fakes handed
    // over as services are members declared earlier, so they already exist here.
    DiskDoctorViewTest()
    {
        cleaner = std::make_unique<DiskCleaner>(DiskCleaner::Services{home.home(), trash.move()});
        doctor = std::make_unique<DiskDoctor>(
            home.home(), cleaner.get(), nullptr,
            DiskDoctor::Services{.model = fakes.languageModel(),
                                 .clock = fakes.clock(),
                                 .scheduler = fakes.scheduler(),
                                 .dataHome = home.dataHome(),
                                 .openURL = [](const QUrl&) { return true; },
                                 .walk = scan.walk(),
                                 .analyze = scan.analyze(),
                                 .formatDate = [](const QDateTime& d) { return d.toString(); }});
    }
    // Runs before the members are destroyed, so the view goes while the doctor it is bound to
    // still exists. A view with a QObject parent is left to that parent; deleting it here as well
    // could free it twice.
    ~DiskDoctorViewTest() override
    {
        if (view && !view->parent())
            delete view;
        // The resource folder is static state shared by the whole process, so a changed folder has
        // to be put back for the tests that follow. An empty value means there is nothing to
        // restore.
        if (!savedFolder.isEmpty())
            AnimationPlayer::setResourceFolder(savedFolder);
    }

    // The first call lays the view out in its window; later ones picture it again once the
    // phases' fades have ended.
    QQuickItem* show(const QString& screenshot)
    {
        // A second call does not load again: the same view has followed the model meanwhile, and
        // item pointers a test took from it earlier can still be used.
        if (view) {
            // The phases' fades end before the picture.
            QTest::qWait(900);
            harness.grab(screenshot);
            return view;
        }
        // The doctor goes in as an initial property, so the view's bindings have it from the
        // start. On a failed load the QML messages become the failure text and the caller gets
        // null.
        view = harness.load(QStringLiteral("DiskDoctorView"), {{"doctor", QVariant::fromValue(doctor.get())}});
        EXPECT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        if (view)
            harness.render(view, screenshot, QSize(620, 680), QStringLiteral("#0f0f0f"), 900);
        return view;
    }
    // Call it before the first show(), so that the view is built while the folder already points
    // at a path in the temp home that nothing here creates. The destructor restores the old
    // folder.
    void withoutAnimationFiles()
    {
        savedFolder = AnimationPlayer::resourceFolder();
        AnimationPlayer::setResourceFolder(home.path(QStringLiteral("no-animations")));
    }
    // A childless folder, enough as the root of a finished walk: the findings come from the
    // scripted analysis and not from this tree.
    static pellandrine::DiskItemPtr node(const QString& path, qint64 size)
    {
        return std::make_shared<pellandrine::DiskItem>(path, pellandrine::DiskItem::Kind::folder, size, 1,
                                                       QDateTime(QDate(2026, 1, 2), QTime(), Qt::UTC), std::nullopt,
                                                       std::vector<pellandrine::DiskItemPtr>{});
    }
    // Only describes an item; no file is written. The name is the last part of the path, so
    // ".cache/pip/wheels" gives "wheels".
    pellandrine::CleanupItem item(const QString& relative, qint64 bytes)
    {
        return pellandrine::CleanupItem{home.path(relative), relative.section('/', -1), bytes, std::nullopt, false, {}, false};
    }
    // Takes the doctor from any earlier state to the done phase with the given findings. They are
    // set before the scan starts, so the analysis that follows the walk finds them. It returns
    // void because the ASSERT macros need that.
    void scanTo(const QList<pellandrine::DiskFinding>& findings)
    {
        scan.setFindings(findings);
        doctor->scanHome();
        ASSERT_TRUE(scan.waitForWalks(walks + 1));
        // The counter is both the number of walks finished so far and the index of the next one.
        // On the first call the wait is for 1 walk and walk 0 is finished; on the second, for 2
        // walks and walk 1.
        scan.finish(walks++, DiskScanOutcome{pellandrine::DiskScanResult{node(home.home(), 1), {}}, false, {}});
        ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::done; }, 20000));
    }
    // The Buddy of the phase on screen (the others have faded out and gone).
    QQuickItem* buddyShown() const
    {
        // Several phases can have a "doctorBuddy" item at once, and one that is fading still
        // counts as visible, so visibility alone cannot pick the right one.
        const QList<QQuickItem*> shown = itemsWhere(view, [](QQuickItem* item) {
            if (item->objectName() != "doctorBuddy" || !item->isVisible())
                return false;
            // An item's opacity property is its own and does not include its parents'. The product
            // up the tree is what is seen: a Buddy at 1 inside a screen at 0.5 gives 0.5 and is
            // left out.
            double opacity = 1;
            for (QQuickItem* up = item; up; up = up->parentItem())
                opacity *= up->opacity();
            return opacity > 0.99;
        });
        // More than one match means a fade is still running, so call show() first. With no match
        // value(0) gives null, which is why callers check the result.
        EXPECT_EQ(shown.size(), 1);
        return shown.value(0);
    }
    // Reads the "status" number back from the Buddy's animation player. A missing player and a
    // number that was not set both give -1, which differs from the values the tests expect: 0 at
    // the start, 1 while scanning and 3 with results.
    static double statusSent(QQuickItem* buddy)
    {
        auto* player = buddy->property("player").value<AnimationPlayer*>();
        return player ? player->number(QStringLiteral("status")).value_or(-1) : -1;
    }
    // False for an item that does not exist as well as for a hidden one, so it suits screens that
    // are created late. Opacity is not looked at; isVisible() does take hidden parents into
    // account.
    bool shows(const char* name) const
    {
        QQuickItem* item = itemNamed(view, QString::fromLatin1(name));
        return item && item->isVisible();
    }

    // The order of these members matters. The platform fakes take the home by reference, and
    // destruction runs backwards: the harness goes first, then the doctor, and only then the
    // cleaner, the fakes and the home they use.
    TempHome home;
    FakePlatform fakes{home};
    FakeDiskScan scan;
    FakeTrash trash;
    std::unique_ptr<DiskCleaner> cleaner;
    std::unique_ptr<DiskDoctor> doctor;
    ViewHarness harness;
    // Null until the first show(); helpers such as shows() and buddyShown() search below it.
    QQuickItem* view = nullptr;
    QString savedFolder;
    // Advanced by scanTo() alone. A test that finishes a walk by a literal index leaves it behind,
    // so the two ways should not be mixed within one test.
    int walks = 0;
};

// A walk that ends without a result but with an error text brings the doctor back to the start
// phase, and its summary then holds the failure. The label is compared with that summary, so the
// wording stays the model's business.
TEST_F(DiskDoctorViewTest, TheStartShowsTheFailureOfTheLastScanInOrange)
{
    show("disk_doctor_start");
    EXPECT_FALSE(shows("failure"));
    EXPECT_TRUE(itemWithText(view, "Buddy finds what you can safely clean."));
    QQuickItem* buddy = buddyShown();
    ASSERT_NE(buddy, nullptr);
    EXPECT_EQ(buddy->width(), 120);
    EXPECT_EQ(statusSent(buddy), 0);

    doctor->start(home.path("Projects"), "Projects");
    // The walk has to have reached the fake before it can be answered by its index.
    ASSERT_TRUE(scan.waitForWalks(1));
    scan.finish(0, DiskScanOutcome{std::nullopt, false, "Cannot read Projects: No such file or directory"});
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::start; }, 20000));
    show("disk_doctor_start_failure");
    ASSERT_TRUE(shows("failure"));
    QQuickItem* failure = itemNamed(view, "failure");
    EXPECT_EQ(failure->property("text").toString(), doctor->summary().value());
    EXPECT_EQ(failure->property("color").value<QColor>(), QColor("#ff9f0a"));
}

// Follows one scan by hand instead of through scanTo(), because the states between the start and
// the results are the ones to look at.
TEST_F(DiskDoctorViewTest, TheScanRingCountsTheBytesFoundThenSaysChecking)
{
    QQuickItem* root = show("disk_doctor_start");
    ASSERT_NE(root, nullptr);
    // Emits the button's signal directly, so neither the pointer position nor the window's focus
    // plays a part.
    QMetaObject::invokeMethod(itemNamed(view, "scan"), "clicked");
    ASSERT_TRUE(scan.waitForWalks(1));
    EXPECT_EQ(doctor->phase(), Phase::scanning);
    show("disk_doctor_scanning");
    EXPECT_EQ(textOfChild(view, "label"), "found");
    // Kept for the checking stage too, where the same item is read again: the ring changes its
    // label from "found" to "checking" but keeps its byte count.
    QQuickItem* bytes = itemNamed(view, "bytes");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->property("text").toString(), pellandrine::ByteCount::format(0));
    QQuickItem* buddy = buddyShown();
    ASSERT_NE(buddy, nullptr);
    EXPECT_EQ(buddy->width(), 96);
    EXPECT_EQ(statusSent(buddy), 1);
    // The spinner turns over time, so the first rotation above 0 is waited for.
    EXPECT_TRUE(QTest::qWaitFor([this] { return REQUIRED(itemNamed(view, "spinner"))->rotation() > 0; }, 20000));

    scan.report(0, {1200, 734'000'000});
    // Has to come before the walk is finished. Otherwise the analysis could end at once and the
    // doctor reach the done phase before isAnalyzing() is ever seen as true.
    scan.setHoldAnalyses(true);
    scan.finish(0, DiskScanOutcome{pellandrine::DiskScanResult{node(home.home(), 734'000'000), {}}, false, {}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->isAnalyzing(); }, 20000));
    show("disk_doctor_checking");
    EXPECT_EQ(textOfChild(view, "label"), "checking");
    EXPECT_EQ(bytes->property("text").toString(), pellandrine::ByteCount::format(doctor->progressBytes()));
    // Lets the held analysis go on, so the scan reaches its end within the test.
    scan.releaseAnalyses();
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::done; }, 20000));
}

TEST_F(DiskDoctorViewTest, ResultsWithThreeGroupsOneHalfSelected)
{
    // Developer junk holds the selected caches and an unselected app cache: half selected.
    scanTo({
        {FindingRule::developerCaches, {item(".cache/pip/wheels", 420'000'000)}, "Caches."},
        {FindingRule::appCaches, {item(".cache/thumbnails", 180'000'000)}, "App caches."},
        {FindingRule::oldInstallers, {item("Downloads/tool.deb", 96'000'000)}, "Installers."},
        {FindingRule::duplicates, {item("Documents/copy.pdf", 5'000'000)}, "Copies."},
    });
    // Four rules make three groups, as the two cache rules share developer junk. The freeable
    // total counts everything found, 420 + 180 + 96 + 5 = 701 million bytes, while the button
    // names only what the scan selected: the 420 million of developer caches.
    show("disk_doctor_results");
    EXPECT_EQ(doctor->groups().size(), 3);
    EXPECT_EQ(textOfChild(view, "freeable"), pellandrine::ByteCount::format(701'000'000) + " you can free");
    QQuickItem* move = itemNamed(view, "move");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->property("title").toString(), "Move " + pellandrine::ByteCount::format(420'000'000) + " to Trash");
    EXPECT_TRUE(move->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([move] { return move->opacity() == 1; }, 20000));
    QQuickItem* buddy = buddyShown();
    ASSERT_NE(buddy, nullptr);
    EXPECT_EQ(buddy->width(), 72);
    EXPECT_EQ(statusSent(buddy), 3);

    // The move button only asks for the review sheet; nothing moves without it.
    QMetaObject::invokeMethod(move, "clicked");
    EXPECT_TRUE(doctor->isReviewing());
    EXPECT_EQ(trash.attempts(), 0);
    // The sheet takes the keyboard while it is open, so it is closed before the focus steps below.
    doctor->setReviewing(false);

    // "Show details", pressed by the keys, asks for the details screen and tells the window's
    // owner; the keyboard goes with it, onto the details' first control, and back again.
    QList<bool> told;
    doctor->onDetailsChange = [&told](bool shows) { told << shows; };
    QQuickWindow* window = view->window();
    // Key events and active focus need an active window, so the test waits for it before giving
    // the focus to the button.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    REQUIRED(itemNamed(view, "showDetails"))->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(doctor->showsDetails());
    EXPECT_EQ(told, QList<bool>{true});
    // True when the focused item lies inside the named screen and can be reached with Tab. Focus
    // on the screen item itself does not count, since isAncestorOf() is false for the item itself;
    // no focus at all gives false.
    const auto keyboardIn = [&](const char* screen) {
        QQuickItem* holder = window->activeFocusItem();
        QQuickItem* in = itemNamed(view, screen);
        return holder && in && holder->activeFocusOnTab() && in->isAncestorOf(holder);
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardIn("detailsScreen"); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shows("simpleScreen"); }, 20000));
    doctor->changeDetails(false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return shows("simpleScreen"); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardIn("simpleScreen"); }, 20000));
}

// An empty list of findings still ends in the done phase. The total reads as zero bytes, and the
// button drops the amount from its title, since nothing is selected.
TEST_F(DiskDoctorViewTest, NothingFoundLeavesOutTheGroupsAndFadesTheMoveButton)
{
    withoutAnimationFiles();
    scanTo({});
    show("disk_doctor_nothing_found");
    EXPECT_EQ(textOfChild(view, "freeable"), pellandrine::ByteCount::format(0) + " you can free");
    QQuickItem* move = itemNamed(view, "move");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->property("title").toString(), "Move to Trash");
    EXPECT_FALSE(move->isEnabled());
    // The opacity moves to 0.4 in a fade and is a floating-point value, so it is polled with a
    // small tolerance.
    EXPECT_TRUE(QTest::qWaitFor([move] { return qAbs(move->opacity() - 0.4) < 0.01; }, 20000));
    // Without the animation file each place shows the smiling badge at its own size.
    QQuickItem* buddy = buddyShown();
    ASSERT_NE(buddy, nullptr);
    QQuickItem* badge = itemNamed(buddy, "buddyBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->property("size").toReal(), 72);
    EXPECT_EQ(badge->property("symbol").toString(), "face.smiling");
}

// The request for the details is made without a scan, and the start screen has to stay, with its
// scan button in reach.
TEST_F(DiskDoctorViewTest, TheDetailsAreShownOnlyWithResults)
{
    show("disk_doctor_start");
    doctor->setShowsDetails(true);
    // One turn of the loop: the switch to the details is made there.
    QTest::qWait(0);
    EXPECT_TRUE(shows("simpleScreen"));
    EXPECT_TRUE(shows("scan"));
}

// The model is made available before the scan because the doctor sends it a request of its own
// once the results are in, ahead of any Explain.
TEST_F(DiskDoctorViewTest, TheDetailsScreenMadeByItsLoaderShowsExplainAndOpenTrash)
{
    // The details screen is made by the window's Loader while it is still hidden; the cards' action
    // rows must not take that first look for good.
    fakes.languageModel().availability =
        LanguageModel::Availability{LanguageModel::Availability::State::available, "127.0.0.1:8080"};
    scanTo({
        {FindingRule::oldInstallers, {item("Downloads/tool.iso", 96'000'000)}, "Installers."},
        {FindingRule::trash, {item(".local/share/Trash", 20'000'000)}, "The Trash."},
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return fakes.languageModel().held.size() == 1; }, 20000));
    // Answering takes the request off the held list. That is why the later Explain request is
    // again the only one held and is answered with index 0 too.
    fakes.languageModel().answer(0, FakeLanguageModel::text("Mostly old disk images."));
    show("disk_doctor_results");
    doctor->changeDetails(true);
    // The cards appear only after the Loader has made the screen, one for each of the two
    // findings.
    ASSERT_TRUE(QTest::qWaitFor([this] { return itemsWhere(view, [](QQuickItem* i) {
                                              return i->objectName() == "findingCard"; }).size() == 2; }, 20000));
    show("disk_doctor_details_loaded");
    QQuickItem* installers = nullptr;
    QQuickItem* trashCard = nullptr;
    // Both branches name variables of the same type, so the conditional chooses which one is
    // assigned. The card titled "The Trash" goes to one, the other card to the other.
    for (QQuickItem* card : itemsWhere(view, [](QQuickItem* i) { return i->objectName() == "findingCard"; }))
        (textOfChild(card, "ruleTitle") == "The Trash" ? trashCard : installers) = card;
    ASSERT_NE(installers, nullptr);
    ASSERT_NE(trashCard, nullptr);
    EXPECT_TRUE(REQUIRED(itemNamed(installers, "explain"))->isVisible());
    EXPECT_FALSE(REQUIRED(itemNamed(installers, "openTrash"))->isVisible());
    EXPECT_TRUE(REQUIRED(itemNamed(trashCard, "explain"))->isVisible());
    EXPECT_TRUE(REQUIRED(itemNamed(trashCard, "openTrash"))->isVisible());

    // Explain: the spinner while the model writes, then the text in place of the reason.
    QMetaObject::invokeMethod(itemNamed(installers, "explain"), "clicked");
    // Read without waiting: the button gives way to the spinner within the click itself, and the
    // answer below shows its text just as directly.
    EXPECT_FALSE(REQUIRED(itemNamed(installers, "explain"))->isVisible());
    EXPECT_TRUE(REQUIRED(itemNamed(installers, "writing"))->isVisible());
    ASSERT_EQ(fakes.languageModel().held.size(), 1);
    fakes.languageModel().answer(0, FakeLanguageModel::text("Disk images you already used."));
    EXPECT_EQ(textOfChild(installers, "explanation"), "Disk images you already used.");
    EXPECT_FALSE(REQUIRED(itemNamed(installers, "writing"))->isVisible());
}

// The menu item showing `text` in the view's window (menus lie on the window's overlay).
QObject* diskDoctorViewMenuItem(QQuickItem* view, const QString& text)
{
    // The text belongs to a label inside the menu item, so the walk goes up from the label to the
    // first parent with a triggered() signal. If the text is nowhere in the window, the loop does
    // not start and the result is null.
    for (QQuickItem* up = itemWithText(view->window()->contentItem(), text); up; up = up->parentItem()) {
        if (up->metaObject()->indexOfSignal("triggered()") >= 0)
            return up;
    }
    return nullptr;
}

namespace {

// Our own top-level widgets on screen: the folder chooser Qt falls back on, and its completion list.
QStringList diskDoctorViewShownWidgets()
{
    QStringList shown;
    // Visible widgets only, returned by class name so that a failed wait can print what was left
    // on screen.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            shown << QString::fromLatin1(widget->metaObject()->className());
    }
    return shown;
}

} // namespace

// The folder chooser goes with its answer: the completion list of a typed path does not stay
// over the scan that follows, nor after a cancel.
TEST_F(DiskDoctorViewTest, TheFolderChooserLeavesNothingOnScreenAfterItsAnswer)
{
    // Writing this file also creates the Projects folder, which the partly typed path can complete
    // to and which the accepted round chooses.
    home.write("Projects/shop/package.json", "{}");
    show("disk_doctor_start");
    // The signal is named by its string because it belongs to the QML view and has no C++ member
    // to point at.
    QSignalSpy chosen(view, SIGNAL(folderChosen(QUrl)));
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        QMetaObject::invokeMethod(view, "chooseFolder");
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible())
                    dialog = found;
            return dialog != nullptr;
        }, 20000));
        // The object name of the line edit in Qt's own dialog. A native chooser would have no such
        // child, so the test relies on the fallback dialog.
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        // A path typed in part: where the dialog shows its completion list, that is a window of its own.
        QTest::keyClicks(field, home.path("Proj"));
        // Replaces the partial path with the whole one, so the accepted answer is an existing
        // folder whatever the completion did.
        field->setText(home.path("Projects"));
        QTest::keyClick(field, accept ? Qt::Key_Return : Qt::Key_Escape);
        // First nothing may be visible; then the dialog object itself has to be gone. The dialog
        // and field pointers must not be used after this point, and the second round starts with
        // no old dialog to find by mistake.
        ASSERT_TRUE(QTest::qWaitFor([] { return diskDoctorViewShownWidgets().isEmpty(); }, 20000))
            << diskDoctorViewShownWidgets().join(", ").toStdString();
        // The dialog itself goes, and every window of its own (the completion list) with it: one only
        // hidden keeps a list that may still be on screen.
        ASSERT_TRUE(QTest::qWaitFor([] {
            const QWidgetList widgets = QApplication::allWidgets();
            return std::none_of(widgets.cbegin(), widgets.cend(),
                                [](QWidget* widget) { return qobject_cast<QFileDialog*>(widget) != nullptr; });
        }, 20000)) << "the chooser stays after its answer";
    }
    // One answer: the accepted choice; the cancel gives none.
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DiskDoctorViewTest, TheSourcesMenuOffersHomeAFolderAndTheVolumes)
{
    show("disk_doctor_start");
    // A menu is a popup object and not an item in the view's visual tree, so it is looked up
    // through the QObject tree.
    QObject* menu = view->findChild<QObject*>("sourceMenu");
    ASSERT_NE(menu, nullptr);
    QMetaObject::invokeMethod(itemNamed(view, "sourceMenuButton"), "clicked");
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->property("visible").toBool(); }, 20000));
    harness.grab("disk_doctor_sources");
    for (const DiskDoctor::Source& volume : doctor->volumeSources())
        EXPECT_NE(diskDoctorViewMenuItem(view, volume.title), nullptr) << volume.title.toStdString();

    // "Home" scans the home folder.
    QObject* homeItem = diskDoctorViewMenuItem(view, "Home");
    ASSERT_NE(homeItem, nullptr);
    // Starting the walk is enough to show that the choice reached the doctor, so the scan is left
    // unfinished.
    QMetaObject::invokeMethod(homeItem, "triggered");
    ASSERT_TRUE(scan.waitForWalks(1));
    EXPECT_EQ(doctor->sourceTitle(), "Home");
}

} // namespace
