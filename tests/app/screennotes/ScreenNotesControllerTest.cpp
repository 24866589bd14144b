/*
 * Drives the screen notes controller from capture through notes, export, share and close to the
 * next start, with fakes for the screen, clock, scheduler, clipboard, file manager and log. A
 * capture becomes a request in the fake; the test answers it, and the controller then adds a page
 * to its model and shows its window. Timed work runs when the test advances the fake scheduler.
 * Exports and kept files are real, so those tests wait for a signal or flush the keeper.
 * Destroying the controller and making another over the same fakes stands for quitting and
 * starting again.
 */
#include "screennotes/ScreenNotesController.h"

#include "dock/ToastController.h"
#include "screennotes/ScreenNotesModel.h"
#include "support/FakeClock.h"
#include "support/FakeFileReveal.h"
#include "support/FakeFloatingWindows.h"
#include "support/FakePasteboard.h"
#include "support/FakePaths.h"
#include "support/FakeScheduler.h"
#include "support/FakeScreenCapture.h"
#include "support/FakeScreenLayout.h"
#include "support/FakeSystemLog.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtCore/QTimeZone>
#include <QtGui/QImage>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

using namespace std::chrono_literals;
using pellandrine::ScreenArea;
using quorvelle::ScreenCapture;
using quorvelle::ScreenNotesController;
using quorvelle::ScreenNotesModel;

namespace {

// Two screens side by side, the second with a panel along its top.
const ScreenArea kScreenNotesLeftScreen{QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 900)};
// The first rectangle is the whole screen and the second what the panel leaves free: 40 off the
// top, so 1400 of the 1440 remain. A capture takes the first, the window is placed within the
// second.
const ScreenArea kScreenNotesRightScreen{QRectF(1440, 0, 2560, 1440), QRectF(1440, 40, 2560, 1400)};

// Holds the fakes by value and the two controllers by pointer, so a test can end the notes
// controller and make a new one while files, clipboard and log carry over.
class ScreenNotesControllerTest : public testing::Test {
protected:
    // Screens, pointer and clock are set before the controllers exist, so that nothing they do at
    // their start sees an empty layout or an unset time.
    ScreenNotesControllerTest()
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        screens.areas = {kScreenNotesLeftScreen, kScreenNotesRightScreen};
        // Inside the right screen, which spans 1440 to 4000 across, so captures go there unless a
        // test moves the pointer.
        screens.pointerAt = QPointF(2000, 700);
        clock.current = QDateTime(QDate(2026, 12, 13), QTime(9, 41), QTimeZone::utc());
        // This is a real toast panel, there so that captures have a second window to hide. What
        // the notes controller wants to tell goes to the callback below and ends up in `toasts`,
        // not in this panel.
        toast = std::make_unique<quorvelle::ToastController>(engine, floating, scheduler, screens);
        notes = std::make_unique<ScreenNotesController>(
            services(),
            [this](const QString& title, const QString& detail, const QString& symbol) {
                toasts << (title + " | " + detail + " | " + symbol);
            });
    }
    // Both are gone before the engine and the fakes they were handed, the notes controller first.
    ~ScreenNotesControllerTest() override
    {
        notes.reset();
        toast.reset();
    }

    // Hands out the same fakes at each call, which is what lets a second controller find what the
    // first one left. The order is the one `Services` expects.
    ScreenNotesController::Services services()
    {
        return {engine, screens, capture, floating, scheduler, log, clock, pasteboard, paths, reveal};
    }

    // Captures a plain picture of the pointer's screen and lets the view settle.
    void captureOnce(QSize size = QSize(2560, 1440))
    {
        notes->captureScreen();
        // A failed ASSERT in a helper leaves the helper and not the test, so later failures in a
        // test can stem from here.
        ASSERT_FALSE(capture.requests.isEmpty());
        ASSERT_TRUE(capture.answerWith(size));
        QCoreApplication::processEvents();
    }
    // Changes a copy of the review and gives it back whole; the model knows nothing of the pin
    // before `setReview`. The pin goes on the last page, at its centre and without text.
    void addPin()
    {
        pellandrine::ScreenReview review = notes->model()->review();
        ASSERT_TRUE(review.addPin(review.pages.last().id, {0.5, 0.5}));
        notes->model()->setReview(review);
    }
    // Searches the window's object tree, so it can also find an item of a view that is being
    // replaced. Needs an open window; null if there is no such item.
    QQuickItem* contentNamed(const char* name) const
    {
        return notes->window()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    // In the view on screen now, not in one a capture replaced that is still on its way out.
    QQuickItem* shownNamed(const char* name) const
    {
        return testing_support::itemNamed(notes->window()->contentItem(), QString::fromLatin1(name));
    }

    // The order of these members matters: `paths` is built from `home` and `scheduler` from
    // `clock`, so those have to come first. The controllers stand last and therefore would be
    // destroyed first.
    testing_support::TempHome home;
    testing_support::FakePaths paths{home};
    testing_support::FakeFileReveal reveal;
    QQmlEngine engine;
    testing_support::FakeScreenLayout screens;
    testing_support::FakeScreenCapture capture;
    testing_support::FakePasteboard pasteboard;
    testing_support::FakeFloatingWindows floating;
    testing_support::FakeClock clock;
    testing_support::FakeScheduler scheduler{&clock};
    testing_support::FakeSystemLog log;
    QStringList toasts;
    std::unique_ptr<quorvelle::ToastController> toast;
    std::unique_ptr<ScreenNotesController> notes;
};

TEST_F(ScreenNotesControllerTest, CopyAsTextPutsTheMarkdownOnTheClipboardAndTellsHowManyNotes)
{
    captureOnce();
    addPin();
    notes->copyMarkdown();
    EXPECT_EQ(pasteboard.text(), notes->model()->review().markdown(notes->model()->title()));
    EXPECT_TRUE(pasteboard.text().startsWith("# Screen review"));
    ASSERT_EQ(toasts.size(), 1);
    // The pin has no text and still counts as a note. One of them also asks for the singular, "1
    // note".
    EXPECT_EQ(toasts.last(), "Copied the notes | 1 note as a Markdown list | list.number");
}

TEST_F(ScreenNotesControllerTest, AnExportIsWrittenOffTheMainThreadAndOnlyASavedOneCountsAsSaved)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    captureOnce(QSize(640, 360));
    // A second page makes the image export number its files: "Shot.png" becomes "Shot 1.png" and
    // "Shot 2.png".
    captureOnce(QSize(640, 360));
    addPin();
    // A folder under the PDF's name makes that export fail, while the folder around it can still
    // be written to.
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken.pdf"));
    struct Case {
        const char* name;
        std::function<void()> start;
        bool saved;
        QStringList files;
    };
    // The starts are stored as functions and run one by one in the loop, since an export has to
    // end before the next begins. The last two are the failing ones and expect no files.
    const Case cases[] = {
        {"images", [&] { notes->writePNGs(QUrl::fromLocalFile(folder.filePath("Shot.png"))); }, true,
         {"Shot 1.png", "Shot 2.png"}},
        {"pdf", [&] { notes->writePDF(QUrl::fromLocalFile(folder.filePath("Review.pdf"))); }, true, {"Review.pdf"}},
        {"pdf onto a folder", [&] { notes->writePDF(QUrl::fromLocalFile(folder.filePath("taken.pdf"))); }, false, {}},
        {"images into a folder that is gone",
         [&] { notes->writePNGs(QUrl::fromLocalFile(folder.filePath("gone/Shot.png"))); }, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        log.lines.clear();
        QSignalSpy finished(notes.get(), &ScreenNotesController::exportFinished);
        c.start();
        // The flag is up as soon as the call returns. The wait then runs the event loop until the
        // worker's end is reported, and by that signal the flag is down again.
        EXPECT_TRUE(notes->isExporting());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
        EXPECT_FALSE(notes->isExporting());
        EXPECT_EQ(finished.first().first().toBool(), c.saved);
        for (const QString& file : c.files)
            EXPECT_TRUE(QFileInfo(folder.filePath(file)).isFile()) << file.toStdString();
        // A saved export stays silent here. A failed one gives exactly one toast and one line in
        // the log.
        if (c.saved) {
            EXPECT_TRUE(toasts.isEmpty());
        } else {
            ASSERT_EQ(toasts.size(), 1);
            EXPECT_TRUE(toasts.first().startsWith("Could not save the review | "));
            EXPECT_EQ(log.lines.size(), 1);
        }
    }
    // The review itself is untouched by any of it.
    EXPECT_EQ(notes->model()->pageCount(), 2);
    EXPECT_EQ(notes->model()->pinCount(), 1);
}

TEST_F(ScreenNotesControllerTest, APdfWaitsForAPageWithAPicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A review without pages offers no PDF, and asking for one all the same starts nothing.
    EXPECT_FALSE(notes->canWritePDF());
    notes->writePDF(QUrl::fromLocalFile(folder.filePath("Review.pdf")));
    EXPECT_FALSE(notes->isExporting());
    captureOnce(QSize(320, 200));
    EXPECT_TRUE(notes->canWritePDF());
}

TEST_F(ScreenNotesControllerTest, ClosingDuringAnExportLetsItFinishFromItsOwnCopy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A picture this large keeps the worker busy, so the close below is likely to fall into the
    // middle of the export.
    captureOnce(QSize(3840, 2160));
    addPin();
    notes->writePDF(QUrl::fromLocalFile(folder.filePath("Review.pdf")));
    // The pin makes the close ask first. The answer then drops the review, so the export can
    // finish just from what it took along at its start.
    notes->requestClose();
    notes->answerClose(true);
    // The file is looked for right after this line with no further wait, so the controller's end
    // has to wait for the running export.
    notes.reset();
    EXPECT_TRUE(QFileInfo(folder.filePath("Review.pdf")).isFile());
}

TEST_F(ScreenNotesControllerTest, ShareWritesThePdfIntoANewPrivateFolderEachTimeAndShowsItInTheFileManager)
{
    captureOnce(QSize(640, 360));
    addPin();
    // The second share must leave the first one's folder in place: both PDFs are opened further
    // down.
    for (int share = 1; share <= 2; ++share) {
        QSignalSpy finished(notes.get(), &ScreenNotesController::exportFinished);
        notes->share();
        EXPECT_TRUE(notes->isExporting());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
        EXPECT_TRUE(finished.first().first().toBool());
    }
    EXPECT_TRUE(toasts.isEmpty());
    ASSERT_EQ(reveal.revealed.size(), 2);
    const QString parent = home.runtimeDir() + "/Pellandrine/Shares";
    for (const QString& pdf : reveal.revealed) {
        const QFileInfo file(pdf);
        EXPECT_EQ(file.fileName(), "Screen Review.pdf");
        // Cutting the last part off the PDF's folder leaves its parent:
        // "/run/Pellandrine/Shares/ScreenReview-X" becomes "/run/Pellandrine/Shares".
        EXPECT_EQ(file.absolutePath().section('/', 0, -2), parent);
        EXPECT_TRUE(file.dir().dirName().startsWith("ScreenReview-"));
        QFile bytes(pdf);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        EXPECT_TRUE(bytes.read(5) == "%PDF-");
        // The mode is that of the folder around the PDF; at 0700 it keeps others out whatever the
        // file's own mode is.
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file.absolutePath()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0700u);
    }
    EXPECT_NE(QFileInfo(reveal.revealed[0]).absolutePath(), QFileInfo(reveal.revealed[1]).absolutePath());

    // A file manager showed the first; nothing on this desktop showed the second, which is told
    // with where the PDF is and what the user can do.
    ASSERT_EQ(reveal.answers.size(), 2);
    reveal.answers[0](true);
    EXPECT_TRUE(toasts.isEmpty());
    reveal.answers[1](false);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().startsWith("Nothing can show the shared review | ")) << toasts.first().toStdString();
    EXPECT_TRUE(toasts.first().contains(QFileInfo(reveal.revealed[1]).absolutePath())) << toasts.first().toStdString();
    EXPECT_TRUE(toasts.first().contains("install a file manager")) << toasts.first().toStdString();
}

TEST_F(ScreenNotesControllerTest, NothingIsSharedWithoutAPictureAndAShareThatCannotBeWrittenIsToldNotShown)
{
    // Without a picture the call ends before a folder is made, so not even the parent appears.
    notes->share();
    EXPECT_FALSE(notes->isExporting());
    EXPECT_FALSE(QFileInfo::exists(home.runtimeDir() + "/Pellandrine"));

    // Neither a runtime folder of the user's alone nor a cache folder that can hold one.
    captureOnce(QSize(320, 200));
    // Mode 0705 rules the runtime folder out, and the plain file put at the cache path below
    // blocks the way round it.
    ASSERT_TRUE(QFile::setPermissions(home.runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                             | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                             | QFileDevice::ExeOther));
    ASSERT_TRUE(QDir(home.cacheHome()).removeRecursively());
    home.write(".cache", "a file where the cache folder belongs");
    QSignalSpy finished(notes.get(), &ScreenNotesController::exportFinished);
    notes->share();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_TRUE(reveal.revealed.isEmpty());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().startsWith("Could not save the review | ")) << toasts.first().toStdString();
    EXPECT_EQ(log.lines.size(), 1);
    // The refused runtime folder must not have been used half way: no parent was left in it.
    EXPECT_FALSE(QFileInfo::exists(home.runtimeDir() + "/Pellandrine"));
}

TEST_F(ScreenNotesControllerTest, ALaunchRemovesTheFoldersOfEarlierSharesAndNothingElse)
{
    // The fixture's own launch removes earlier shares on its worker, which a loaded machine can
    // start late: it ends with that controller, before the earlier share is made.
    notes.reset();
    const QString parent = home.runtimeDir() + "/Pellandrine/Shares";
    ASSERT_TRUE(QDir().mkpath(parent + "/ScreenReview-EARLIER"));
    ASSERT_TRUE(QDir().mkpath(parent + "/Kept"));
    QFile earlier(parent + "/ScreenReview-EARLIER/Screen Review.pdf");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    // Without a callback for toasts, as the test is about files alone.
    notes = std::make_unique<ScreenNotesController>(services(), nullptr);
    // The removal runs on a worker in real time, which the fake scheduler does not drive, so this
    // waits for the folder to go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(parent + "/ScreenReview-EARLIER"); }, 20000));
    EXPECT_TRUE(QFileInfo(parent + "/Kept").isDir());
}

TEST_F(ScreenNotesControllerTest, CapturesThePointersScreenElseTheFirstAndOpensTheWindowOverIt)
{
    struct Case {
        QPointF pointer;
        ScreenArea screen;
        QRect window;
    };
    // For the right screen, 6 % of 2560 is 153.6, so the window runs from 1593.6 to 3846.4.
    // Rounded outwards that is 1593 to 3847, a width of 2254. Down the screen, 6 % of 1400 is 84:
    // the top is 40 + 84 = 124 and the height 1400 - 168 = 1232. The last pointer lies on neither
    // screen and falls back to the first.
    const Case cases[] = {
        // 6 % of the visible frame off each side.
        {QPointF(2000, 700), kScreenNotesRightScreen, QRect(1593, 124, 2254, 1232)},
        {QPointF(100, 100), kScreenNotesLeftScreen, QRect(86, 54, 1268, 792)},
        {QPointF(-500, 5000), kScreenNotesLeftScreen, QRect(86, 54, 1268, 792)},
    };
    for (const Case& c : cases) {
        // A window that is already open keeps its place, so each case needs a controller that has
        // none yet.
        notes.reset();
        notes = std::make_unique<ScreenNotesController>(
            services(), nullptr);
        screens.pointerAt = c.pointer;
        notes->captureScreen();
        // The fake drops a request once it is answered, so the count is 1 in every round and not
        // the number of captures so far.
        ASSERT_EQ(capture.requests.size(), 1);
        EXPECT_EQ(capture.requests[0].frame, c.screen.frame);
        ASSERT_TRUE(capture.answerWith(c.screen.frame.size().toSize()));

        QQuickWindow* window = notes->window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->title(), "Screen Notes");
        EXPECT_EQ(window->geometry(), c.window);
        EXPECT_EQ(window->minimumSize(), QSize(820, 520));
        EXPECT_EQ(window->color(), QColor::fromRgbF(0.06f, 0.06f, 0.06f));
        ScreenNotesModel* model = notes->model();
        ASSERT_EQ(model->pageCount(), 1);
        EXPECT_EQ(model->pageIndex(), 0);
        EXPECT_EQ(model->images().value(model->page()->id).size(), c.screen.frame.size().toSize());
        EXPECT_NE(contentNamed("capture"), nullptr);
    }
}

TEST_F(ScreenNotesControllerTest, WithoutAnyScreenNothingIsCaptured)
{
    screens.areas.clear();
    QSignalSpy finished(notes.get(), &ScreenNotesController::captureFinished);
    notes->captureScreen();
    EXPECT_TRUE(capture.requests.isEmpty());
    // The end is signalled although nothing was asked of the screen, so whoever waits for the
    // capture is released.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(notes->window(), nullptr);
    EXPECT_FALSE(notes->isCapturing());
}

TEST_F(ScreenNotesControllerTest, ACaptureWhileTheReviewIsOpenAddsAPageKeepingPlaceSizeAndTitle)
{
    captureOnce();
    ScreenNotesModel* model = notes->model();
    const QString title = model->title();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Screen review · "))) << title.toStdString();
    EXPECT_TRUE(title.contains(QStringLiteral("2026"))) << title.toStdString();
    notes->window()->setGeometry(QRect(1600, 200, 1000, 700));
    // The time moves on between the captures, so a title made anew from the clock could differ
    // from the first one.
    clock.advance(300);

    captureOnce();
    EXPECT_EQ(notes->model(), model);
    EXPECT_EQ(model->pageCount(), 2);
    EXPECT_EQ(model->pageIndex(), 1);
    EXPECT_EQ(model->title(), title);
    EXPECT_EQ(notes->window()->geometry(), QRect(1600, 200, 1000, 700));
}

TEST_F(ScreenNotesControllerTest, AMinimisedWindowKeepsItsReviewAndComesBackWithTheNewPage)
{
    captureOnce();
    addPin();
    ScreenNotesModel* model = notes->model();
    notes->window()->showMinimized();
    ASSERT_TRUE(notes->window()->windowStates() & Qt::WindowMinimized);

    // The controller has to bring the window back from minimised itself; showing it in that state
    // would not put the new page before the user.
    captureOnce();
    EXPECT_EQ(notes->model(), model);
    EXPECT_EQ(model->pageCount(), 2);
    EXPECT_EQ(model->pinCount(), 1);
    EXPECT_FALSE(notes->window()->windowStates() & Qt::WindowMinimized);
    EXPECT_TRUE(notes->window()->isVisible());
}

TEST_F(ScreenNotesControllerTest, ClosingWithoutPinsClosesAtOnceAndTheNextCaptureStartsANewReview)
{
    captureOnce();
    // Highlights alone are not notes.
    pellandrine::ScreenReview review = notes->model()->review();
    review.addHighlight(review.pages[0].id, {0.1, 0.1, 0.2, 0.2});
    notes->model()->setReview(review);
    notes->window()->setGeometry(QRect(1600, 200, 1000, 700));
    QSignalSpy modelChanged(notes.get(), &ScreenNotesController::modelChanged);

    // Turns null when the window is destroyed, which is how the deletion is seen below.
    const QPointer<QQuickWindow> closed = notes->window();
    notes->window()->close();
    EXPECT_FALSE(notes->isConfirmingClose());
    // Given back with its view; the next capture makes a new one.
    EXPECT_EQ(notes->window(), nullptr);
    // The window is deleted later, not at once. Sending the pending deletions here makes it happen
    // now instead of whenever an event loop next gets to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(modelChanged.size(), 1);
    EXPECT_EQ(notes->model()->pageCount(), 0);

    clock.advance(7200);
    captureOnce();
    EXPECT_EQ(notes->model()->pageCount(), 1);
    EXPECT_EQ(notes->model()->started(), clock.now());
    // The size set by hand went with the old window: this is the default place on the right screen
    // again.
    EXPECT_EQ(notes->window()->geometry(), QRect(1593, 124, 2254, 1232));
}

TEST_F(ScreenNotesControllerTest, AClosingRequestThatArrivesWhileTheWindowIsHeldForACaptureIsAnsweredAfterIt)
{
    // The close follows the capture it came after: it is neither lost nor undone by the capture's
    // end opening the window again on a new review.
    struct Case {
        const char* name;
        bool pinned;
        ScreenCapture::Result result;
        bool stillOpen;
        int pages;
    };
    // A result with neither picture nor error is a refusal by the user. In the last case the new
    // picture is added before the question comes up, hence two pages; in the others the review has
    // gone, and the capture's picture with it.
    const QList<Case> cases{
        {"declined, no pins", false, {QImage(), QString()}, false, 0},
        {"a picture, no pins", false, {QImage(QSize(64, 36), QImage::Format_RGB32), QString()}, false, 0},
        {"a failure, no pins", false, {QImage(), QStringLiteral("gone")}, false, 0},
        {"a picture, with a pin: asks", true, {QImage(QSize(64, 36), QImage::Format_RGB32), QString()}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        captureOnce();
        if (c.pinned)
            addPin();
        const auto* first = notes->model();
        notes->captureScreen();
        // The controller hides the window for the capture, so the close reaches a window that is
        // not visible.
        ASSERT_FALSE(notes->window()->isVisible());
        notes->window()->close();
        ASSERT_TRUE(capture.answer(c.result));
        QCoreApplication::processEvents();
        // Once the review is closed there is no window at all, so the pointer is tested before it
        // is asked for its visibility.
        EXPECT_EQ(notes->window() && notes->window()->isVisible(), c.stillOpen);
        EXPECT_EQ(notes->isConfirmingClose(), c.stillOpen);
        EXPECT_EQ(notes->model()->pageCount(), c.pages);
        EXPECT_EQ(notes->model() == first, c.stillOpen);
        // The question is agreed to, so that this round ends with no window as well.
        if (c.stillOpen)
            notes->answerClose(true);
        ASSERT_EQ(notes->window(), nullptr);
    }
}

TEST_F(ScreenNotesControllerTest, ClosingWithPinsAsksAndCancelKeepsEverything)
{
    captureOnce();
    addPin();
    ScreenNotesModel* model = notes->model();

    notes->window()->close();
    EXPECT_TRUE(notes->isConfirmingClose());
    EXPECT_TRUE(notes->window()->isVisible());
    QQuickItem* question = contentNamed("closeConfirmation");
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(question->property("title").toString(), "Close this review?");
    EXPECT_EQ(question->property("message").toString(),
              "Its captures and notes are not kept. Export the review first to send it.");
    EXPECT_EQ(question->property("actionText").toString(), "Close Review");
    QCoreApplication::processEvents();
    // Saved for a look; whether it succeeds is not checked.
    notes->window()->grabWindow().save(
        testing_support::ViewHarness::screenshotPath(QStringLiteral("screen-notes-close-question.png")));

    // Raises the question's own signal by name, which tests the connection from the view to the
    // controller and not just the controller's method.
    QMetaObject::invokeMethod(question, "cancelled");
    EXPECT_FALSE(notes->isConfirmingClose());
    EXPECT_TRUE(notes->window()->isVisible());
    EXPECT_EQ(notes->model(), model);
    EXPECT_EQ(model->pinCount(), 1);

    // Asked a second time, the same item serves again and this time is confirmed.
    notes->requestClose();
    QMetaObject::invokeMethod(question, "confirmed");
    EXPECT_EQ(notes->window(), nullptr);
    EXPECT_EQ(notes->model()->pinCount(), 0);
    EXPECT_EQ(notes->model()->pageCount(), 0);
}

// Escape and Ctrl+W ask to close like the title bar's button: at once without pins, with the
// question with one, whose Cancel Escape is. A highlight being drawn takes Escape first.
TEST_F(ScreenNotesControllerTest, EscapeAndCtrlWCloseLikeTheCloseButtonOnceWhatIsInsideHadTheKey)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& c : { Case { "Escape", Qt::Key_Escape, {} }, Case { "Ctrl+W", Qt::Key_W, Qt::ControlModifier } }) {
        SCOPED_TRACE(c.name);
        captureOnce();
        QQuickWindow* window = notes->window();
        // Key events go to the item with the focus, which needs an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, c.key, c.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !notes->window(); }, 5000));
        EXPECT_EQ(notes->model()->pageCount(), 0);

        captureOnce();
        addPin();
        window = notes->window();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, c.key, c.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([this] { return notes->isConfirmingClose(); }, 5000));
        // Looks in the view now on screen: the round has already closed one window, and this is
        // its second.
        QQuickItem* question = shownNamed("closeConfirmation");
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->isVisible());
        // Escape is the question's Cancel: the review stays.
        QTest::keyClick(window, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(notes->isConfirmingClose());
        EXPECT_FALSE(question->isVisible());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(notes->model()->pinCount(), 1);
        // The keys reach the window again: asked anew, "Close Review" closes it.
        QTest::keyClick(window, c.key, c.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([this] { return notes->isConfirmingClose(); }, 5000));
        notes->answerClose(true);
        ASSERT_EQ(notes->window(), nullptr);
    }

    // A highlight being drawn: Escape drops it, the rest of that drag draws nothing, and the window
    // stays; the next Escape closes it.
    captureOnce();
    QQuickWindow* window = notes->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    notes->model()->setToolName(QStringLiteral("highlight"));
    QQuickItem* hitArea = nullptr;
    // A new view may not be laid out yet. The item is looked up again at each try and taken when
    // it has a size worth dragging in.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        hitArea = shownNamed("hitArea");
        return hitArea && hitArea->width() > 100 && hitArea->height() > 100;
    }, 5000));
    // The simulated mouse takes window coordinates, so the point 20 pixels into the area is mapped
    // first.
    const QPoint from = hitArea->mapToScene(QPointF(20, 20)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + QPoint(30, 30));
    QTest::mouseMove(window, from + QPoint(60, 50));
    QQuickItem* draft = shownNamed("draft");
    ASSERT_NE(draft, nullptr);
    ASSERT_TRUE(draft->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(draft->isVisible());
    EXPECT_TRUE(window->isVisible());
    // The button is still down, so these moves belong to the dropped drag and must not bring the
    // draft back.
    QTest::mouseMove(window, from + QPoint(90, 70));
    EXPECT_FALSE(draft->isVisible());
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(90, 70));
    // The release must not add the highlight that Escape dropped.
    EXPECT_TRUE(notes->model()->review().pages.first().highlights.isEmpty());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !notes->window(); }, 5000));
}

TEST_F(ScreenNotesControllerTest, AFailureIsLoggedAndToastedAndLeavesTheOpenReviewAlone)
{
    captureOnce();
    addPin();
    // A copy, so the comparison at the end covers pages, pins and highlights alike.
    const pellandrine::ScreenReview before = notes->model()->review();

    notes->captureScreen();
    // A text beside the missing picture marks a failure. That same text goes into the log line and
    // the toast, so the user and the log give one reason.
    ASSERT_TRUE(capture.answer({QImage(), QStringLiteral("the display server gave no picture of the screen")}));
    EXPECT_EQ(log.lines, QStringList{"Pellandrine: screen capture failed: the display server gave no picture of the screen"});
    EXPECT_EQ(toasts, QStringList{"Cannot capture the screen | the display server gave no picture of the screen | "
                                  "exclamationmark.triangle.fill"});
    EXPECT_EQ(notes->model()->review(), before);
    EXPECT_TRUE(notes->window()->isVisible());
}

TEST_F(ScreenNotesControllerTest, ARefusalOrCancelChangesNothing)
{
    notes->captureScreen();
    // No picture and no text: the user said no, which is neither logged nor told.
    ASSERT_TRUE(capture.answer({QImage(), QString()}));
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(notes->window(), nullptr);
    EXPECT_FALSE(notes->isCapturing());
}

TEST_F(ScreenNotesControllerTest, ACaptureThatNeverAnswersFailsAfterThirtySecondsAndALateAnswerIsIgnored)
{
    notes->captureScreen();
    // One millisecond short of the limit the capture still counts as running; the next step
    // reaches 30 seconds exactly.
    scheduler.advance(29999ms);
    EXPECT_TRUE(notes->isCapturing());
    EXPECT_TRUE(toasts.isEmpty());
    scheduler.advance(1ms);
    EXPECT_FALSE(notes->isCapturing());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].startsWith("Cannot capture the screen | no picture of the screen came within 30 seconds"));
    EXPECT_EQ(log.lines.size(), 1);

    // The fake still holds the request, so the late picture does reach the controller. It must not
    // open a window, add a page or raise a second toast.
    ASSERT_TRUE(capture.answerWith(QSize(2560, 1440)));
    EXPECT_EQ(notes->window(), nullptr);
    EXPECT_EQ(notes->model()->pageCount(), 0);
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(ScreenNotesControllerTest, OurWindowsLeaveTheScreenForTheCaptureAndAlwaysComeBack)
{
    // The three ways a capture can end. The windows have to come back after each, so no path may
    // return early without showing them.
    const std::pair<const char*, ScreenCapture::Result> answers[] = {
        {"a picture", {QImage(QSize(64, 36), QImage::Format_RGB32), QString()}},
        {"a failure", {QImage(), QStringLiteral("broken")}},
        {"a refusal", {QImage(), QString()}},
    };
    captureOnce();
    for (const auto& [name, result] : answers) {
        toast->show("Copied", std::nullopt, "doc.on.clipboard");
        scheduler.advance(100ms);
        ASSERT_TRUE(toast->panel().isVisible());
        notes->captureScreen();
        ASSERT_EQ(capture.requests.size(), 1) << name;
        // The number of windows visible at the moment of the request. Zero means that the notes
        // window and the toast were both hidden before the picture was asked for, or they would be
        // in it.
        EXPECT_EQ(capture.requests[0].visibleWindows, 0) << name;
        EXPECT_FALSE(notes->window()->isVisible()) << name;
        // Drops what was noted when the toast first appeared, so the entries below come from its
        // return.
        floating.preparations.clear();
        ASSERT_TRUE(capture.answer(result)) << name;
        EXPECT_TRUE(notes->window()->isVisible()) << name;
        EXPECT_TRUE(toast->panel().window().isVisible()) << name;
        // The desktop is told again what the toast is, and it takes no focus.
        ASSERT_FALSE(floating.preparations.isEmpty()) << name;
        EXPECT_EQ(floating.preparations[0].window, &toast->panel().window()) << name;
        EXPECT_EQ(floating.preparations[0].role, quorvelle::FloatingWindows::Role::Toast) << name;
        EXPECT_FALSE(floating.preparations[0].activate) << name;
        // Lets this toast run out, so the next round starts with a fresh one.
        scheduler.advance(3s);
    }
}

TEST_F(ScreenNotesControllerTest, AWindowItsPanelSentAwayDuringTheCaptureStaysAway)
{
    toast->show("Copied", std::nullopt, "doc.on.clipboard");
    scheduler.advance(100ms);
    notes->captureScreen();
    // The toast's time runs out while the capture waits.
    scheduler.advance(3s);
    ASSERT_TRUE(capture.answerWith(QSize(64, 36)));
    // Showing again whatever was hidden would bring back a toast whose time is up, so its own
    // state has to decide.
    EXPECT_FALSE(toast->presentation().isShown());
    EXPECT_FALSE(toast->panel().window().isVisible());
    EXPECT_TRUE(notes->window()->isVisible());
    // And the next toast shows as ever.
    toast->show("Copied again", std::nullopt, "doc.on.clipboard");
    scheduler.advance(100ms);
    EXPECT_TRUE(toast->panel().window().isVisible());
}

TEST_F(ScreenNotesControllerTest, TwoCapturesRacingAreTakenOneAfterTheOther)
{
    notes->captureScreen();
    // Asked while the first is still out: the request is held back, which the single entry in the
    // fake shows.
    notes->captureScreen();
    ASSERT_EQ(capture.requests.size(), 1);
    ASSERT_TRUE(capture.answerWith(QSize(2560, 1440), Qt::red));
    // The second capture starts through the scheduler after the first has ended, not within its
    // answer.
    scheduler.runPending();
    ASSERT_EQ(capture.requests.size(), 1);
    // The first capture's window was put away for the second.
    EXPECT_EQ(capture.requests[0].visibleWindows, 0);
    ASSERT_TRUE(capture.answerWith(QSize(2560, 1440), Qt::blue));
    EXPECT_FALSE(notes->isCapturing());
    ScreenNotesModel* model = notes->model();
    ASSERT_EQ(model->pageCount(), 2);
    // The two colours tell the captures apart and so prove that the pages follow the order of
    // asking.
    EXPECT_EQ(model->images().value(model->review().pages[0].id).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(model->images().value(model->review().pages[1].id).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(notes->window()->isVisible());
}

TEST_F(ScreenNotesControllerTest, AnEightKScreenIsKeptAtItsFullPixelSize)
{
    screens.areas = {{QRectF(0, 0, 3840, 2160), QRectF(0, 0, 3840, 2160)}};
    screens.pointerAt = QPointF(10, 10);
    // Twice the screen's size in each direction, as on a display with a scale factor of 2. The
    // picture is kept unscaled while the window goes by the screen's own units.
    captureOnce(QSize(7680, 4320));
    ScreenNotesModel* model = notes->model();
    EXPECT_EQ(model->images().value(model->page()->id).size(), QSize(7680, 4320));
    // 6 % of 3840 is 230.4, so the edges 230.4 and 3609.6 round outwards to 230 and 3610, a width
    // of 3380. In height 129.6 and 2030.4 become 129 and 2031, which is 1902.
    EXPECT_EQ(notes->window()->geometry(), QRect(230, 129, 3380, 1902));
}

TEST(ScreenNotesModelTest, RemovingTheCurrentPageMovesToTheNextElseTheLastAndKeepsTheOnlyOne)
{
    ScreenNotesModel model(QDateTime::currentDateTimeUtc());
    // On a model without pages the call does nothing.
    model.removeCurrentPage();
    EXPECT_EQ(model.pageCount(), 0);
    QImage image(QSize(4, 4), QImage::Format_RGB32);
    model.addCapture(image);
    model.addCapture(image);
    model.addCapture(image);
    const QUuid first = model.review().pages[0].id;
    const QUuid second = model.review().pages[1].id;
    const QUuid third = model.review().pages[2].id;
    // From first, second, third with the second current, removal moves on to the third. That one
    // is then the last, so removing it goes back to the first.
    model.setPageID(second);
    model.removeCurrentPage();
    EXPECT_EQ(model.pageID(), third);
    EXPECT_FALSE(model.images().contains(second));
    model.removeCurrentPage();
    EXPECT_EQ(model.pageID(), first);
    // The one capture left, with its picture, stays however often removal is asked for.
    QSignalSpy changed(&model, &ScreenNotesModel::reviewChanged);
    model.removeCurrentPage();
    model.removeCurrentPage();
    EXPECT_EQ(model.pageID(), first);
    EXPECT_EQ(model.pageCount(), 1);
    EXPECT_TRUE(model.images().contains(first));
    // The spy was made after the real removals: a refused one must not announce a change.
    EXPECT_EQ(changed.count(), 0);
}

} // namespace

TEST_F(ScreenNotesControllerTest, AQuitKeepsTheOpenReviewForTheNextStartAndClosingItForgetsIt)
{
    const QString folder = paths.applicationSupportFile("ScreenReview");
    // Lets the keeper finish with the start before the review begins.
    notes->keeper().flush();
    captureOnce(QSize(640, 360));
    captureOnce(QSize(320, 200));
    addPin();
    pellandrine::ScreenReview review = notes->model()->review();
    review.setText("  two\nlines, kept as typed ", review.pages.last().pins.first().id);
    notes->model()->setReview(review);
    // A capture makes its page the current one, so going back to the first shows later that the
    // current page is kept too and not just set to the last.
    notes->model()->showPage(review.pages.first().id.toString());
    const QString title = notes->model()->title();

    // Quit within the moment before the keeper writes: the end writes it.
    notes.reset();
    struct stat folderInfo {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &folderInfo), 0);
    EXPECT_TRUE(S_ISDIR(folderInfo.st_mode));
    EXPECT_EQ(folderInfo.st_mode & 0777, 0700u);
    // Hidden files are counted as well, so a leftover temporary file would show. The three are the
    // review's JSON and one picture for each of the two pages.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), 3) << files.join(' ').toStdString();
    for (const QString& name : files) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder + '/' + name).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name.toStdString();
    }

    // The next start shows it again, as it was.
    notes = std::make_unique<ScreenNotesController>(services(), nullptr);
    // The kept review is read by the keeper; the flush makes sure that it has been taken over
    // before the window is looked for.
    notes->keeper().flush();
    ASSERT_NE(notes->window(), nullptr);
    EXPECT_TRUE(notes->window()->isVisible());
    EXPECT_EQ(notes->model()->review(), review);
    EXPECT_EQ(notes->model()->pageID(), review.pages.first().id);
    EXPECT_EQ(notes->model()->title(), title);
    ASSERT_EQ(notes->model()->images().size(), 2);
    EXPECT_EQ(notes->model()->images().value(review.pages.last().id).size(), QSize(320, 200));

    // A page removed takes its picture along.
    notes->model()->removeCurrentPage();
    // The keeper waits a moment after a change before it writes. The scheduler is moved past that
    // first, then the flush waits for the write itself.
    scheduler.advance(1s);
    notes->keeper().flush();
    EXPECT_EQ(QDir(folder).entryList({"*.png"}, QDir::Files).size(), 1);

    // Closing it, agreed, forgets it: the start after that shows nothing.
    notes->requestClose();
    // The page with the pin is the one still there, so closing asks.
    ASSERT_TRUE(notes->isConfirmingClose());
    notes->answerClose(true);
    notes->keeper().flush();
    EXPECT_FALSE(QFileInfo::exists(folder));
    notes = std::make_unique<ScreenNotesController>(services(), nullptr);
    notes->keeper().flush();
    EXPECT_EQ(notes->window(), nullptr);
    EXPECT_EQ(notes->model()->pageCount(), 0);
}

// A kept review whose figures lie off its capture, or whose note is longer than its field takes
// (a file edited by hand), comes back held to what it can show, at once; the file as it was is
// copied aside, and the user is told where.
TEST_F(ScreenNotesControllerTest, AKeptReviewIsHeldToWhatItCanShowAndTheFileAsItWasIsKept)
{
    // Ends the fixture's controller first, so its keeper cannot touch the file made by hand below.
    notes.reset();
    const QString folder = paths.applicationSupportFile("ScreenReview");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray page = "6f1c2d9e-0a4b-4c1d-9e8f-2b3c4d5e6f70";
    // The pin at (-3, 45) is held to (0, 1), the nearest point on the capture. The highlight
    // starts at 0.5 and asks for a width and height of 30, of which 0.5 fits before the edge at 1.
    // The note of 7,000,000 letters is cut to the longest a pin takes.
    const QByteArray bytes = R"({"started":"2026-12-13T09:41:00Z","page":")" + page + R"(","pages":[{"id":")" + page
                             + R"(","pins":[{"id":"7f1c2d9e-0a4b-4c1d-9e8f-2b3c4d5e6f70","x":-3,"y":45,"text":")"
                             + QByteArray(7'000'000, 'n') + R"("}],"highlights":[{"x":0.5,"y":0.5,"width":30,"height":30}]}]})";
    QFile file(folder + "/Review.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QImage picture(QSize(320, 200), QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    // The picture is found by its page's id as the file name, so the page comes back complete and
    // its figures are what is being tested.
    ASSERT_TRUE(picture.save(folder + "/" + page + ".png", "PNG"));

    QElapsedTimer shown;
    shown.start();
    notes = std::make_unique<ScreenNotesController>(
        services(), [this](const QString& title, const QString& detail, const QString&) { toasts << (title + " | " + detail); });
    notes->keeper().flush();
    ASSERT_NE(notes->window(), nullptr);
    // A wide limit for slow machines, there to catch a start whose time grows out of hand with the
    // length of the note.
    EXPECT_LT(shown.elapsed(), 20'000);
    const pellandrine::ReviewPage& restored = notes->model()->review().pages.first();
    EXPECT_EQ(restored.pins.first().text.size(), pellandrine::ReviewPin::kMaxTextLength);
    EXPECT_EQ(restored.pins.first().point, pellandrine::NormalizedPoint(0, 1));
    EXPECT_EQ(restored.highlights.first(), (pellandrine::NormalizedRect{0.5, 0.5, 0.5, 0.5}));
    const QStringList kept = QDir(folder).entryList({"Review.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile copy(folder + "/" + kept.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a difference does not print millions of letters.
    EXPECT_TRUE(copy.readAll() == bytes);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().contains(kept.first())) << toasts.first().toStdString();
}

TEST_F(ScreenNotesControllerTest, AKeptReviewThatCannotBeReadIsSetAsideAndLogged)
{
    notes.reset();
    const QString folder = paths.applicationSupportFile("ScreenReview");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "/Review.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sound JSON with a page id that is no UUID, so it is the content that cannot be read and not
    // the syntax.
    file.write(R"({"started":"2026-12-13T09:41:00Z","pages":[{"id":"not an id"}]})");
    file.close();

    notes = std::make_unique<ScreenNotesController>(services(), nullptr);
    notes->keeper().flush();
    EXPECT_EQ(notes->window(), nullptr);
    // Nothing could be restored, so the file is moved aside under the other name and its place is
    // free for the next review.
    EXPECT_FALSE(QFileInfo::exists(folder + "/Review.json"));
    EXPECT_EQ(QDir(folder).entryList({"Review.json.unreadable-*"}, QDir::Files).size(), 1);
    EXPECT_TRUE(log.lines.join('\n').contains("Review.json")) << log.lines.join('\n').toStdString();

    // The next review is kept as any other.
    captureOnce(QSize(64, 64));
    notes->keeper().flush();
    notes.reset();
    EXPECT_TRUE(QFileInfo::exists(folder + "/Review.json"));
}

TEST_F(ScreenNotesControllerTest, WithoutAScreenshotToolTheScreenGoesToTheClipboardAndIsToldNotReviewed)
{
    notes->captureToClipboard();
    ASSERT_EQ(capture.requests.size(), 1);
    // Our windows leave the screen for it, as for a capture of a review.
    ASSERT_TRUE(capture.answerWith(QSize(320, 200)));
    // The clipboard is filled some time after the answer, so the test waits for the PNG data to be
    // offered. Decoding it shows that the picture kept its size.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pasteboard.offered.contains("image/png"); }, 10000));
    const QImage copied = QImage::fromData(pasteboard.offered.value("image/png"), "PNG");
    EXPECT_EQ(copied.size(), QSize(320, 200));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].startsWith("Screenshot copied | No screenshot tool answered")) << toasts[0].toStdString();
    EXPECT_EQ(notes->window(), nullptr);
    EXPECT_EQ(notes->model()->pageCount(), 0);

    // A failed one says why, as a review's capture does; the next review capture is a review's.
    notes->captureToClipboard();
    // The failed copy takes the same way as a failed review capture, down to the toast's wording.
    ASSERT_TRUE(capture.answer({QImage(), QStringLiteral("no X display")}));
    EXPECT_TRUE(toasts.last().startsWith("Cannot capture the screen | no X display")) << toasts.last().toStdString();
    captureOnce(QSize(64, 64));
    EXPECT_EQ(notes->model()->pageCount(), 1);
}
