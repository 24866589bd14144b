/*
 * Drives the suggestions column, the ask card and the details screen as a user would, and checks
 * what they show against fixed figures and the doctor's own state. A test sets the model's
 * availability, runs a scripted scan with scanWith(), answers the headline request if the model is
 * there, and loads one QML item over the finished doctor. Items are found by object name in the
 * loaded tree, clicked through window events and read back through their properties. The fakes
 * hold what leaves the doctor: requests to the model, opened URLs and revealed paths.
 */
#include "diskdoctor/DiskDoctor.h"
#include "support/FakeDiskScan.h"
#include "support/FakeFileReveal.h"
#include "support/FakeLanguageModel.h"
#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <PellandrineCore/disk/DiskFinding.h>
#include <PellandrineCore/disk/DiskItem.h>

#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace testing_support;
using namespace quorvelle;
using pellandrine::CleanupItem;
using pellandrine::DiskFinding;
using pellandrine::FindingRule;

// The suggestions column and the ask card over a Disk Doctor whose walk, analysis and language
// model are scripted, with the fake file manager.
class DiskSuggestionsViewTest : public testing::Test {
protected:
    using Availability = LanguageModel::Availability;

    DiskSuggestionsViewTest()
    {
        // The doctor keeps working with these fakes after the constructor returns, so they have to
        // outlive it. The designated initialisers must stand in the order in which Services
        // declares its fields, or the code does not compile.
        doctor = std::make_unique<DiskDoctor>(
            home.home(), nullptr, nullptr,
            DiskDoctor::Services{.model = fakes.languageModel(),
                                 .clock = fakes.clock(),
                                 .scheduler = fakes.scheduler(),
                                 .dataHome = home.dataHome(),
                                 .openURL = [this](const QUrl& url) {
                                     // The URL is recorded instead of opened, and true tells the
                                     // doctor that the opening worked.
                                     opened << url.toString();
                                     return true;
                                 },
                                 .walk = scan.walk(),
                                 .analyze = scan.analyze(),
                                 .formatDate = {},
                                 .reveal = &fakes.fileReveal()});
    }

    // A negative age leaves the item without a modified date, which is how the row with no age
    // line is made. Ages count back from the fake clock, so "2 days ago" holds whenever the test
    // runs.
    CleanupItem entry(const QString& relative, qint64 bytes, int daysOld = -1)
    {
        // The title is whatever follows the last slash of the path, and the size is the stated
        // figure, not one measured on disk.
        CleanupItem item{home.path(relative), QFileInfo(relative).fileName(), bytes, std::nullopt, false, {}, false};
        if (daysOld >= 0)
            item.modified = fakes.clock().now().addDays(-daysOld);
        return item;
    }
    QList<CleanupItem> entries(const QString& folder, int count, qint64 bytes)
    {
        QList<CleanupItem> items;
        // Numbers are padded to three digits, so index 3 gives "file-003.bin". Ages run from 0 to
        // 59 days and start again: item 59 is 59 days old and item 60 is 0 days old.
        for (int i = 0; i < count; ++i)
            items.append(entry(QString("%1/file-%2.bin").arg(folder).arg(i, 3, 10, QLatin1Char('0')), bytes, i % 60));
        return items;
    }
    // Developer caches (3 items), old installers (45) and the Trash.
    QList<DiskFinding> threeFindings()
    {
        // The sizes are chosen for the totals the tests expect: the caches make 420 + 310 + 95 =
        // 825 MB and the installers 45 × 13 = 585 MB, together 1.41 GB. The Trash's 830 MB must
        // not show up in that sum.
        return {
            {FindingRule::developerCaches,
             {entry(".cache/pip", 420'000'000, 2), entry(".cache/go-build", 310'000'000, 20),
              entry(".npm/_cacache", 95'000'000)},
             "Build tools keep these caches to speed up later builds; they are made again when needed."},
            {FindingRule::oldInstallers, entries("Downloads", 45, 13'000'000),
             "Installers you downloaded long ago; the programs they installed do not need them."},
            {FindingRule::trash, {entry(".local/share/Trash", 830'000'000)}, "What is in the Trash already."},
        };
    }

    // Runs a home scan to its results with these findings and unreadable folders.
    void scanWith(const QList<DiskFinding>& findings, const QStringList& skipped = {})
    {
        // The findings have to be in place before the walk is finished, because the analysis that
        // returns them follows it. An ASSERT that fails in here leaves this helper but not the
        // test that called it.
        scan.setFindings(findings);
        doctor->scanHome();
        // The wait takes a count of walks and finish() an index: for the first scan these are 1
        // and 0. Counting in a member lets a test scan more than once.
        ASSERT_TRUE(scan.waitForWalks(++walks));
        root = std::make_shared<pellandrine::DiskItem>(
            home.home(), pellandrine::DiskItem::Kind::folder, 52'000'000'000, 1200,
            QDateTime(QDate(2026, 1, 2), QTime(), Qt::UTC), std::nullopt, std::vector<pellandrine::DiskItemPtr>{});
        scan.finish(walks - 1, pellandrine::DiskScanOutcome{pellandrine::DiskScanResult{root, skipped}, false, {}});
        // The results come through the event loop, so the phase is waited for. Views loaded after
        // this call start from a finished scan.
        ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == DiskDoctor::Phase::done; }, 20000));
    }
    void answerHeadlineWith(const QString& text)
    {
        // Call this only when the model is available; without a headline request the wait runs
        // into its 20 seconds and fails. An answered request is no longer held, so the next one a
        // test sends is again number 0.
        ASSERT_TRUE(QTest::qWaitFor([this] { return fakes.languageModel().held.size() == 1; }, 20000));
        fakes.languageModel().answer(0, FakeLanguageModel::text(text));
    }

    QQuickItem* column(int height = 680)
    {
        // Built apart: the column at sizes of its own; the window's Loader makes it in DiskDoctorViewTest.
        item.reset(harness.load(QStringLiteral("DiskSuggestionsColumn"), {{"doctor", QVariant::fromValue(doctor.get())}}));
        if (item) {
            item->setSize(QSizeF(360, height));
            window = harness.render(item.get(), "disk-suggestions-load", QSize(360, height), QStringLiteral("#0f0f0f"));
        }
        return item.get();
    }
    // The window of the first render, once springs and fades have settled.
    QString shot(const QString& name)
    {
        // The springs and fades settle before the picture.
        QTest::qWait(500);
        return harness.grab(name);
    }
    // Without a point, or with a negative x, the click goes to the target's centre. The event is
    // sent to the window at that spot and not to the item itself, so a disabled, covered or
    // scrolled-away target does not react, just as for a user. The target must not be null and
    // must already be in a window.
    void click(QQuickItem* target, QPointF at = {-1, -1}) const
    {
        if (at.x() < 0)
            at = QPointF(target->width() / 2, target->height() / 2);
        // Apart from the click before, so that two clicks never make a double click.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 10);
        QTest::mouseClick(target->window(), Qt::LeftButton, {}, target->mapToScene(at).toPoint());
    }
    QList<QQuickItem*> cards() const
    {
        return itemsNamed(item.get(), "findingCard");
    }
    QQuickItem* card(const QString& id) const
    {
        // Cards are told apart by the id inside their "finding" map, such as "oldInstallers", and
        // not by position. Null means that no card has the id.
        for (QQuickItem* candidate : cards()) {
            if (candidate->property("finding").toMap().value("id") == id)
                return candidate;
        }
        return nullptr;
    }
    static QList<QQuickItem*> rows(QQuickItem* within)
    {
        QList<QQuickItem*> found = itemsNamed(within, "itemRow");
        // Rows that exist but are hidden are left out, so the count is that of the rows on screen.
        // The list is a snapshot: fetch it again after a click instead of keeping it.
        found.removeIf([](QQuickItem* row) { return !row->isVisible(); });
        return found;
    }
    // A missing item counts as not shown, so EXPECT_FALSE(shown(...)) holds both for a hidden item
    // and for one that was never made. In Qt Quick an item inside a hidden parent is not visible
    // either.
    static bool shown(QQuickItem* found) { return found && found->isVisible(); }

    // The order of these members matters, as they are destroyed from last to first. The loaded
    // item goes before the harness and the doctor it is bound to, and the doctor goes before the
    // scan, the fakes and the home folder it uses.
    TempHome home;
    FakePlatform fakes{home};
    FakeDiskScan scan;
    std::unique_ptr<DiskDoctor> doctor;
    ViewHarness harness;
    std::unique_ptr<QQuickItem> item;
    QString window;
    QStringList opened;
    // The folder of the last scanWith(), kept so that a test can pick the very item the scan
    // returned.
    pellandrine::DiskItemPtr root;
    int walks = 0;
};

TEST_F(DiskSuggestionsViewTest, NothingFoundShowsBuddysCardAndADimmedReview)
{
    // With the model unreachable there is no headline to answer, so the summary and its smiling
    // badge come from the rules.
    fakes.languageModel().availability = Availability{Availability::State::unreachable, "127.0.0.1:8080"};
    scanWith({});
    ASSERT_NE(column(), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(textOfChild(item.get(), "freeable"), "Zero KB you can free");
    EXPECT_EQ(textOfChild(item.get(), "summary"), doctor->summary().value_or("<none>"));
    EXPECT_EQ(REQUIRED(itemNamed(item.get(), "summaryBadge"))->property("symbol"), "face.smiling");
    EXPECT_TRUE(shown(itemNamed(item.get(), "nothingFound")));
    EXPECT_FALSE(shown(itemNamed(item.get(), "skippedNote")));
    EXPECT_EQ(REQUIRED(itemNamed(item.get(), "selectedSize"))->property("text"), "Zero KB selected");
    EXPECT_EQ(textOfChild(item.get(), "selectedCount"), "0 items · to the Trash");
    QQuickItem* review = itemNamed(item.get(), "review");
    EXPECT_FALSE(review->isEnabled());
    EXPECT_DOUBLE_EQ(review->opacity(), 0.4);
    // The dimming alone would not prove much: the click shows that the button also does nothing.
    click(review);
    EXPECT_FALSE(doctor->isReviewing());
    EXPECT_FALSE(shot("disk-suggestions-nothing-found").isEmpty());
}

TEST_F(DiskSuggestionsViewTest, SkippedFoldersAndAModelSummary)
{
    fakes.languageModel().availability = Availability{Availability::State::available, "127.0.0.1:8080"};
    scanWith(threeFindings(), {home.path("locked-a"), home.path("locked-b"), home.path("locked-c")});
    answerHeadlineWith("Mostly old installers you can let go.");
    // No wait is needed here, because the fake's answer reaches the doctor before answer()
    // returns.
    ASSERT_TRUE(doctor->summaryIsAI());
    ASSERT_NE(column(), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_TRUE(shown(itemNamed(item.get(), "skippedNote")));
    EXPECT_EQ(textOfChild(item.get(), "skippedText"), "3 folders could not be read.");
    EXPECT_EQ(REQUIRED(itemNamed(item.get(), "summaryBadge"))->property("symbol"), "apple.intelligence");
    // The badge stands over the model's own sentence, never over the rules' summary.
    EXPECT_EQ(textOfChild(item.get(), "summary"), "Mostly old installers you can let go.");
    // The Trash is listed but not counted.
    EXPECT_EQ(textOfChild(item.get(), "freeable"), "1.41 GB you can free");
    EXPECT_FALSE(shown(itemNamed(item.get(), "nothingFound")));
    EXPECT_EQ(cards().size(), 3);
    EXPECT_FALSE(shot("disk-suggestions-skipped-model-summary").isEmpty());
}

TEST_F(DiskSuggestionsViewTest, FindingCardsOpenTickAndExplain)
{
    fakes.languageModel().availability = Availability{Availability::State::available, "127.0.0.1:8080"};
    scanWith(threeFindings());
    answerHeadlineWith("Mostly old installers you can let go.");
    // The column is 1400 high instead of 680, since clicks go to points in the window and the rows
    // that open must lie inside it to be hit.
    ASSERT_NE(column(1400), nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_EQ(cards().size(), 3);
    QQuickItem* caches = card("developerCaches");
    QQuickItem* installers = card("oldInstallers");
    QQuickItem* trash = card("trash");

    // The caches are ticked after the scan; the footer counts them and Review is live.
    EXPECT_EQ(REQUIRED(itemNamed(caches, "findingCheck"))->property("checkState").toInt(), Qt::Checked);
    // 420 + 310 + 95 = 825 MB. The 585 MB of installers are missing from the figure because their
    // card starts unticked.
    EXPECT_EQ(REQUIRED(itemNamed(item.get(), "selectedSize"))->property("text"), "825 MB selected");
    EXPECT_EQ(textOfChild(item.get(), "selectedCount"), "3 items · to the Trash");
    EXPECT_DOUBLE_EQ(REQUIRED(itemNamed(item.get(), "review"))->opacity(), 1.0);

    // Opening by a click on an empty part of the header; a row's box unticks one item.
    QQuickItem* header = itemNamed(caches, "header");
    click(header, QPointF(header->width() - 40, header->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(caches).size() == 3; }, 20000));
    EXPECT_EQ(textOfChild(rows(caches)[0], "itemAge"), "2 days ago");
    EXPECT_FALSE(shown(itemNamed(rows(caches)[2], "itemAge"))) << "no date, no age line";
    // Unticking the second of three rows leaves two ticked, which the card's box shows as partly
    // checked. The next click on that box ticks all three again instead of clearing them.
    click(itemNamed(rows(caches)[1], "itemCheck"));
    EXPECT_EQ(REQUIRED(itemNamed(caches, "findingCheck"))->property("checkState").toInt(), Qt::PartiallyChecked);
    EXPECT_EQ(textOfChild(item.get(), "selectedCount"), "2 items · to the Trash");
    click(itemNamed(caches, "findingCheck"));
    EXPECT_EQ(doctor->selectedItems().size(), 3);
    EXPECT_TRUE(caches->property("isOpen").toBool()) << "the check box does not fold the card";

    // The Trash: no check boxes, "Open Trash".
    EXPECT_FALSE(shown(itemNamed(trash, "findingCheck")));
    click(itemNamed(trash, "openTrash"));
    EXPECT_EQ(opened.size(), 1);

    // 45 items: 40 rows and the count of the rest; "Show in Files" hands the path over.
    click(itemNamed(installers, "header"), QPointF(REQUIRED(itemNamed(installers, "header"))->width() - 40, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(installers).size() == 40; }, 20000));
    EXPECT_EQ(textOfChild(installers, "moreItems"), "and 5 more");
    // Rows keep the order of the finding's items, so the fourth row is the item numbered 3.
    click(itemNamed(rows(installers)[3], "reveal"));
    EXPECT_EQ(fakes.fileReveal().revealed, QStringList{home.path("Downloads/file-003.bin")});

    // Explain twice: one request, the reason stays beside a spinner until the text comes.
    const QString reason = textOfChild(installers, "explanation");
    click(itemNamed(installers, "explain"));
    // Explain disappears with the first click, and that is what rules out a second request while
    // the first is open. It stays away once the text has come.
    EXPECT_FALSE(shown(itemNamed(installers, "explain")));
    EXPECT_TRUE(shown(itemNamed(installers, "writing")));
    EXPECT_EQ(textOfChild(installers, "explanation"), reason);
    EXPECT_EQ(fakes.languageModel().held.size(), 1);
    EXPECT_FALSE(shot("disk-suggestions-cards-explaining").isEmpty());
    fakes.languageModel().answer(0, FakeLanguageModel::text("Setup files for programs installed long ago."));
    EXPECT_EQ(textOfChild(installers, "explanation"), "Setup files for programs installed long ago.");
    EXPECT_FALSE(shown(itemNamed(installers, "writing")));
    EXPECT_FALSE(shown(itemNamed(installers, "explain")));
}

// A card's title takes all the room up to its chevron, on a second line where one is not enough:
// the rules' titles show whole where the card has room, and where it has not they are cut short of
// the chevron.
TEST_F(DiskSuggestionsViewTest, CardTitlesUseTheRoomTheCardHas)
{
    fakes.languageModel().availability = Availability{Availability::State::unreachable, "127.0.0.1:8080"};
    scanWith({{FindingRule::largeOldFiles, {entry("Videos/trip.mov", 2'000'000'000, 400)}, "Large files."},
              {FindingRule::oldScreenshots, {entry("Desktop/shot.png", 3'000'000, 200)}, "Screenshots."},
              {FindingRule::oldInstallers, entries("Downloads", 2, 13'000'000), "Installers."}});
    ASSERT_NE(column(700), nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_EQ(cards().size(), 3);
    // The column's window opened 360 wide, so it is widened first to give the 480 case its room.
    item->window()->resize(480, 700);
    // Per width, the titles that must show whole ("Old installers in Downloads" was cut at 360).
    struct Case {
        double width;
        QStringList whole;
    };
    // The list names titles that may not be truncated at that width. At 250 it is empty: a title
    // may be cut there, but it still has to use its room and stop before the chevron.
    const Case cases[] = {
        {480, {"Large files you have not opened", "Old screenshots on the Desktop", "Old installers in Downloads"}},
        // The suggestions column's own width in the window.
        {360, {"Large files you have not opened", "Old screenshots on the Desktop", "Old installers in Downloads"}},
        {250, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        item->setWidth(c.width);
        // The cards settle at the new width before they are measured.
        QTest::qWait(100);
        for (QQuickItem* found : cards()) {
            QQuickItem* title = itemNamed(found, "ruleTitle");
            QQuickItem* chevron = itemNamed(found, "chevron");
            ASSERT_NE(title, nullptr);
            ASSERT_NE(chevron, nullptr);
            const QString text = title->property("text").toString();
            SCOPED_TRACE(text.toStdString());
            // Both edges are taken in scene coordinates, since the title and the chevron may have
            // different parents and their own x values could not be compared.
            const double right = title->mapToScene(QPointF(title->width(), 0)).x();
            const double chevronLeft = chevron->mapToScene(QPointF()).x();
            EXPECT_LE(right, chevronLeft);
            // Cut only where the room up to the chevron is used up.
            if (title->property("truncated").toBool()) {
                EXPECT_FALSE(c.whole.contains(text));
                // With the chevron at 300, a cut title has to end between 291 and 300: further
                // left it wastes room, further right it runs into the chevron.
                EXPECT_GE(right, chevronLeft - 8 - 1);
            }
        }
        EXPECT_FALSE(shot(QStringLiteral("disk-suggestions-card-titles-%1").arg(c.width)).isEmpty());
    }
    // Anything the harness collected during the resizing fails the test and is printed.
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DiskSuggestionsViewTest, FiveHundredItemsAndAVeryLongPathStayInTheirCard)
{
    fakes.languageModel().availability = Availability{Availability::State::unreachable, "127.0.0.1:8080"};
    QList<CleanupItem> many = entries("Desktop", 500, 1'000'000);
    // The slash in "</b>" splits the path as well, so entry() would title this item just "b>.png".
    const QString deep = "Desktop/" + QString(4000, QLatin1Char('n')) + "/<b>Screenshot</b>.png";
    many[0] = entry(deep, 2'000'000, 400);
    // Joining the two halves gives the whole relative path back as the title: 4030 characters,
    // with markup in it.
    many[0].title = QFileInfo(deep).path() + "/" + QFileInfo(deep).fileName();
    scanWith({{FindingRule::oldScreenshots, many, "Old screenshots."}});
    ASSERT_NE(column(), nullptr) << harness.messages().join('\n').toStdString();
    QQuickItem* screenshots = card("oldScreenshots");
    // This comes before the card is opened: one click on the untouched box has to select all 500
    // items, though no more than 40 rows are listed later.
    click(itemNamed(screenshots, "findingCheck"));
    EXPECT_EQ(doctor->selectedItems().size(), 500) << "the card's box reaches the items past the list";
    click(itemNamed(screenshots, "header"), QPointF(REQUIRED(itemNamed(screenshots, "header"))->width() - 40, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(screenshots).size() == 40; }, 20000));
    // 500 items less the 40 rows leave 460.
    EXPECT_EQ(textOfChild(screenshots, "moreItems"), "and 460 more");
    QQuickItem* title = itemNamed(rows(screenshots)[0], "itemTitle");
    EXPECT_EQ(title->property("text").toString(), many[0].title);
    EXPECT_LE(title->width(), screenshots->width()) << "the title is shortened, not spread";
    EXPECT_LE(screenshots->width(), 360);
    click(itemNamed(rows(screenshots)[0], "reveal"));
    // The long path has to reach the file manager unshortened, although the row shows it cut.
    EXPECT_EQ(fakes.fileReveal().revealed, QStringList{many[0].url});
    EXPECT_FALSE(shot("disk-suggestions-500-items").isEmpty());
}

// The ask card on its own, as the items column holds it.
class DiskAskCardViewTest : public DiskSuggestionsViewTest {
protected:
    // This hides the base class's card(id), so tests of this fixture cannot call that one
    // unqualified. The width alone is set, which leaves the height to the card.
    QQuickItem* card()
    {
        // Built apart: the card at a size of its own; the window's Loader makes it in DiskDoctorViewTest.
        item.reset(harness.load(QStringLiteral("AskCard"), {{"doctor", QVariant::fromValue(doctor.get())}}));
        if (item) {
            item->setWidth(300);
            window = harness.render(item.get(), "disk-ask-card-load", QSize(320, 260), QStringLiteral("#0f0f0f"));
        }
        return item.get();
    }
    QString answerShown() const
    {
        QQuickItem* row = itemNamed(item.get(), "answerRow");
        // The text is read only while its row is visible. An empty result therefore means that no
        // answer is on screen, even if the hidden label still holds an old one.
        return shown(row) ? textOfChild(item.get(), "answer") : QString();
    }
    pellandrine::DiskItemPtr file(const QString& name, qint64 size)
    {
        // The file is dated 21 days before the fake clock, which the card words as "3 weeks ago".
        return std::make_shared<pellandrine::DiskItem>(home.path(name), pellandrine::DiskItem::Kind::file, size, 1,
                                                       fakes.clock().now().addDays(-21), std::nullopt,
                                                       std::vector<pellandrine::DiskItemPtr>{});
    }
};

TEST_F(DiskAskCardViewTest, TheModelAnswersWithItsBadgeAndAFailureWithTheRules)
{
    fakes.languageModel().availability = Availability{Availability::State::available, "127.0.0.1:8080"};
    scanWith(threeFindings());
    answerHeadlineWith("Headline.");
    const auto iso = file("ubuntu-24.04-desktop-amd64.iso", 6'100'000'000);
    // The pick comes before the card is loaded, so the first render already has an item to
    // describe.
    doctor->pick(iso);
    ASSERT_NE(card(), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(textOfChild(item.get(), "itemName"), "ubuntu-24.04-desktop-amd64.iso");
    EXPECT_EQ(textOfChild(item.get(), "facts"), "6.1 GB · changed 3 weeks ago");
    EXPECT_TRUE(shown(itemNamed(item.get(), "show")));
    EXPECT_EQ(answerShown(), "");
    EXPECT_FALSE(shot("disk-ask-card-empty").isEmpty());

    // Return in the empty field asks; the send symbol turns to the ellipsis while it does.
    QQuickItem* field = itemNamed(item.get(), "question");
    // Key events go to the window and from there to the item with focus, so the field must have it
    // before Return is sent.
    field->forceActiveFocus();
    QTest::keyClick(field->window(), Qt::Key_Return);
    ASSERT_TRUE(doctor->isAnswering());
    EXPECT_EQ(REQUIRED(itemNamed(item.get(), "sendSymbol"))->property("name"), "ellipsis.circle.fill");
    click(itemNamed(item.get(), "send"));
    EXPECT_EQ(fakes.languageModel().held.size(), 1) << "a second press while answering sends nothing";
    EXPECT_FALSE(shot("disk-ask-card-answering").isEmpty());

    // The answer is over 100 KB long: 100 × 1024 = 102,400 letters follow the markup. Only its
    // start is compared below, so the test does not settle how much of the rest is shown.
    const QString markup = "<h1>Safe</h1> <img src='file:///etc/passwd'> " + QString(100 * 1024, QLatin1Char('x'));
    fakes.languageModel().answer(0, FakeLanguageModel::text(markup));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerShown().isEmpty(); }, 20000));
    EXPECT_TRUE(answerShown().startsWith("<h1>Safe</h1> <img")) << "markup is shown as it is";
    EXPECT_EQ(REQUIRED(itemNamed(item.get(), "answerBadge"))->property("symbol"), "apple.intelligence");
    EXPECT_EQ(REQUIRED(itemNamed(item.get(), "sendSymbol"))->property("name"), "arrow.up.circle.fill");
    // Emptying the list makes the count of 1 below stand for the question sent next and nothing
    // older.
    fakes.languageModel().held.clear();

    // A failed request gives the rules' answer, badged as theirs though the model is there.
    for (const char key : std::string("What is it?"))
        QTest::keyClick(field->window(), key);
    EXPECT_EQ(doctor->question(), "What is it?");
    click(itemNamed(item.get(), "send"));
    ASSERT_EQ(fakes.languageModel().held.size(), 1);
    fakes.languageModel().answer(0, LanguageModel::Result(LanguageModel::Failure{"connection refused"}));
    EXPECT_EQ(answerShown(), doctor->answer().value_or("<none>"));
    EXPECT_EQ(REQUIRED(itemNamed(item.get(), "answerBadge"))->property("symbol"), "face.smiling");
    EXPECT_EQ(doctor->question(), "What is it?") << "the question stays as typed";
    EXPECT_FALSE(shot("disk-ask-card-answered-by-rules").isEmpty());
    fakes.languageModel().held.clear();

    // An answer for the item before: gone when the pick changed, the new card starts blank.
    click(itemNamed(item.get(), "send"));
    ASSERT_EQ(fakes.languageModel().held.size(), 1);
    // The pick changes while the request is still open, and only then does the answer arrive. In
    // the other order the test would not show that a late answer is kept away from the new item.
    doctor->pick(file("notes.txt", 4000));
    fakes.languageModel().answer(0, FakeLanguageModel::text("About the disk image."));
    EXPECT_EQ(answerShown(), "");
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_EQ(textOfChild(item.get(), "itemName"), "notes.txt");
}

TEST_F(DiskAskCardViewTest, WithoutTheModelTheRulesAnswerAtOnce)
{
    fakes.languageModel().availability = Availability{Availability::State::unreachable, "127.0.0.1:8080"};
    scanWith(threeFindings());
    // One turn of the loop: the scan's results are handed over before the pick.
    QTest::qWait(0);
    doctor->pick(file("big.iso", 3'000'000'000));
    ASSERT_NE(card(), nullptr) << harness.messages().join('\n').toStdString();
    click(itemNamed(item.get(), "send"));
    // There is nothing to wait for: the rules answer within the click, so the doctor is not
    // answering afterwards. The question was left empty, which the rules accept too.
    EXPECT_FALSE(doctor->isAnswering());
    ASSERT_FALSE(answerShown().isEmpty());
    EXPECT_EQ(REQUIRED(itemNamed(item.get(), "answerBadge"))->property("symbol"), "face.smiling");
    EXPECT_TRUE(fakes.languageModel().held.isEmpty());

    // "Show" reveals the item; the fold node has no "Show".
    click(itemNamed(item.get(), "show"));
    EXPECT_EQ(fakes.fileReveal().revealed, QStringList{home.path("big.iso")});
    // This node carries the home folder's path but stands for several small items, so the card
    // must name it by its kind and not by the path.
    doctor->pick(std::make_shared<pellandrine::DiskItem>(home.home(), pellandrine::DiskItem::Kind::smallItems, 9000, 4,
                                                         QDateTime(), std::nullopt, std::vector<pellandrine::DiskItemPtr>{}));
    EXPECT_FALSE(shown(itemNamed(item.get(), "show")));
    EXPECT_EQ(textOfChild(item.get(), "itemName"), "Smaller items");
}

// The details screen holds the column on its left and the ask card under the largest items.
TEST_F(DiskSuggestionsViewTest, TheDetailsScreenHoldsTheColumnAndTheAskCard)
{
    fakes.languageModel().availability = Availability{Availability::State::unreachable, "127.0.0.1:8080"};
    scanWith(threeFindings(), {home.path("locked")});
    // Built apart: the screen at a size of its own; the window's Loader makes it in DiskDoctorViewTest.
    item.reset(harness.load(QStringLiteral("DiskDetailsScreen"), {{"doctor", QVariant::fromValue(doctor.get())}}));
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    item->setSize(QSizeF(1180, 740));
    ASSERT_FALSE(harness.render(item.get(), "disk-details-with-suggestions", QSize(1180, 740), "#0f0f0f").isEmpty());
    QQuickItem* suggestions = itemNamed(item.get(), "suggestionsColumn");
    ASSERT_TRUE(shown(suggestions));
    // This is the width the other tests give the column by hand, so their pictures and measures
    // match the real screen.
    EXPECT_DOUBLE_EQ(suggestions->width(), 360);
    EXPECT_EQ(cards().size(), 3);
    EXPECT_FALSE(shown(itemNamed(item.get(), "askCard")));

    // The ask card stays hidden until something is picked. Picking the scanned folder itself has
    // to name the card after the last part of the home path.
    doctor->pick(root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(itemNamed(item.get(), "itemName")); }, 20000));
    EXPECT_EQ(textOfChild(item.get(), "itemName"), QFileInfo(home.home()).fileName());
    click(itemNamed(item.get(), "send"));
    EXPECT_EQ(REQUIRED(itemNamed(item.get(), "answerBadge"))->property("symbol"), "face.smiling");
    EXPECT_FALSE(shot("disk-details-with-suggestions-and-answer").isEmpty());
}
