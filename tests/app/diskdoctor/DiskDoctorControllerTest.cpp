#include "DiskDoctorFixture.h"

#include "diskdoctor/DiskDoctorController.h"
#include "screennotes/OwnWindowsHold.h"
#include "support/FakeFloatingWindows.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QScreen>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <cstdlib>

using pellandrine::DiskScanOutcome;
using quorvelle::DiskDoctorController;

namespace {

// The window's owner over the model of the fixture, with a real engine for its view.
class DiskDoctorControllerTest : public testing_support::DiskDoctorFixture {
protected:
    DiskDoctorControllerTest()
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        controller = std::make_unique<DiskDoctorController>(DiskDoctorController::Services{engine, fakes.log()}, *doctor);
    }
    ~DiskDoctorControllerTest() override { controller.reset(); }

    QQuickWindow& openWindow()
    {
        controller->open();
        QQuickWindow* window = controller->window();
        EXPECT_NE(window, nullptr) << fakes.log().lines.join('\n').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([window] { return window && window->isVisible(); }, 20000));
        return *window;
    }
    // Closed: the window given back, with its view.
    [[nodiscard]] bool closed(QQuickWindow& window) const
    {
        const QPointer<QQuickWindow> closing = &window;
        return QTest::qWaitFor([&] { return !controller->window() && closing.isNull() && !controller->view(); }, 5000);
    }

    QQmlEngine engine;
    std::unique_ptr<DiskDoctorController> controller;
};

// Each opening makes the window with a view of the model as it is; closing gives both back, and the
// next window opens where the last one was left.
TEST_F(DiskDoctorControllerTest, ClosingGivesTheWindowBackAndTheNextOpensWhereItStood)
{
    EXPECT_EQ(controller->window(), nullptr);
    completeHomeScan(standardFindings());
    for (const bool reopened : { false, true }) {
        SCOPED_TRACE(reopened ? "reopened" : "first");
        QQuickWindow& window = openWindow();
        EXPECT_EQ(window.title(), "Disk Doctor");
        EXPECT_EQ(window.size(), QSize(620, 680));
        EXPECT_EQ(window.minimumSize(), QSize(560, 560));
        EXPECT_EQ(window.color(), QColor::fromRgbF(0.06f, 0.06f, 0.06f));
        ASSERT_NE(controller->view(), nullptr);
        EXPECT_EQ(controller->view()->window(), &window);
        EXPECT_EQ(doctor->phase(), Phase::done);
        if (reopened) {
            EXPECT_EQ(window.framePosition(), QPoint(30, 40));
        }
        // Moved by the user.
        window.setFramePosition(QPoint(30, 40));
        window.close();
        EXPECT_TRUE(closed(window));
    }
    EXPECT_TRUE(fakes.log().lines.isEmpty()) << fakes.log().lines.join('\n').toStdString();
}

// Escape and Ctrl+W close the window like its title bar's button, a scan with it; while the review
// sheet is up, Escape leaves the sheet first.
TEST_F(DiskDoctorControllerTest, EscapeAndCtrlWCloseTheWindowOnceTheSheetHadItsEscape)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& c : { Case { "Escape", Qt::Key_Escape, {} }, Case { "Ctrl+W", Qt::Key_W, Qt::ControlModifier } }) {
        SCOPED_TRACE(c.name);
        QQuickWindow& window = openWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        doctor->scanHome();
        ASSERT_TRUE(scan.waitForWalks(++walksStarted));
        QTest::keyClick(&window, c.key, c.modifiers);
        EXPECT_TRUE(closed(window));
        EXPECT_FALSE(doctor->hasScanTask());
        ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::start; }, 20000));
    }

    completeHomeScan(standardFindings());
    QQuickWindow& window = openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    doctor->setReviewing(true);
    QObject* sheet = controller->view()->findChild<QObject*>(QStringLiteral("reviewSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->property("opened").toBool(); }, 5000));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !doctor->isReviewing(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(doctor->phase(), Phase::done);

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(closed(window));
    EXPECT_EQ(doctor->phase(), Phase::done) << "results stay for the next opening";
}

TEST_F(DiskDoctorControllerTest, ClosingCancelsARunningScanAndLeavesResultsAsTheyAre)
{
    // With results shown, closing and reopening changes nothing.
    completeHomeScan(standardFindings());
    QQuickWindow& window = openWindow();
    const QSet<QString> selection = doctor->selection();
    window.close();
    // One turn of the loop: the close's queued work runs, and must keep the results.
    QTest::qWait(0);
    EXPECT_EQ(doctor->phase(), Phase::done);
    EXPECT_EQ(doctor->selection(), selection);

    // During a scan, closing stops it: the model goes back to its start, without a message.
    QQuickWindow& reopened = openWindow();
    doctor->scanHome();
    ASSERT_TRUE(scan.waitForWalks(2));
    EXPECT_TRUE(doctor->hasScanTask());
    reopened.close();
    EXPECT_FALSE(doctor->hasScanTask());
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::start; }, 20000));
    EXPECT_FALSE(doctor->summary().has_value());
    openWindow();
    EXPECT_EQ(doctor->phase(), Phase::start);
}

TEST_F(DiskDoctorControllerTest, AScreenCaptureHidesTheWindowWithoutStoppingTheScan)
{
    QQuickWindow& window = openWindow();
    scan.setFindings(standardFindings());
    doctor->scanHome();
    ASSERT_TRUE(scan.waitForWalks(1));

    // A screen note takes every window of ours off the screen while it captures, then puts them back.
    testing_support::FakeFloatingWindows floating;
    quorvelle::OwnWindowsHold hold(floating);
    hold.hide();
    ASSERT_TRUE(hold.holds(window));
    EXPECT_FALSE(window.isVisible());
    // One turn of the loop: the hide's queued work runs, and must not stop the scan.
    QTest::qWait(0);
    EXPECT_TRUE(doctor->hasScanTask());
    EXPECT_EQ(doctor->phase(), Phase::scanning);
    hold.restore();
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isVisible(); }, 20000));

    // The walk that went on ends in results as usual.
    scan.finish(0, outcomeFor(home.home()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::done; }, 20000));
    EXPECT_EQ(doctor->findings().size(), standardFindings().size());

    // A real close afterwards still stops a scan.
    doctor->scanHome();
    ASSERT_TRUE(scan.waitForWalks(2));
    window.close();
    EXPECT_FALSE(doctor->hasScanTask());
}

// The details widen the window about its top and centre, but never past the screen: on the offscreen
// screen of 800 x 800 the details' 1180 x 740 are as wide as the screen, their least width (980)
// scrolling; back to the results the window keeps its top and centre.
TEST_F(DiskDoctorControllerTest, TheDetailsWidenTheWindowWithinTheScreenAndBack)
{
    QQuickWindow& window = openWindow();
    ASSERT_EQ(window.screen()->availableGeometry(), QRect(0, 0, 800, 800));
    EXPECT_EQ(window.size(), QSize(620, 680));
    EXPECT_EQ(window.geometry().center().y(), 399) << "opened in the middle of the screen";
    window.setGeometry(QRect(100, 20, 620, 560));
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.geometry() == QRect(100, 20, 620, 560); }, 20000));

    // The offscreen screen keeps a window two pixels in from its left side.
    const auto shows = [&window](int centreX, int top, QSize size, QSize least) {
        return QTest::qWaitFor([&] { return window.size() == size && window.y() == top; }, 20000)
            && std::abs(window.geometry().center().x() - centreX) <= 2 && window.minimumSize() == least;
    };
    doctor->changeDetails(true);
    EXPECT_TRUE(doctor->showsDetails());
    EXPECT_TRUE(shows(400, 20, QSize(800, 740), QSize(800, 620)))
        << window.geometry().x() << "," << window.geometry().y() << " " << window.width() << "x" << window.height();
    auto* scroller = window.contentItem()->findChild<QQuickItem*>("windowScroller");
    ASSERT_NE(scroller, nullptr);
    // The view is laid out at the details' least width, scrolled, and at the window's height.
    const auto laidOut = [scroller](double width, double height) {
        return QTest::qWaitFor([&] {
            return scroller->property("contentWidth").toDouble() == width
                && scroller->property("contentHeight").toDouble() == height;
        }, 20000);
    };
    EXPECT_TRUE(laidOut(980, 740)) << scroller->property("contentWidth").toDouble() << " x "
                                   << scroller->property("contentHeight").toDouble();

    doctor->changeDetails(false);
    EXPECT_FALSE(doctor->showsDetails());
    EXPECT_TRUE(shows(400, 20, QSize(620, 680), QSize(560, 560)))
        << window.geometry().x() << "," << window.geometry().y() << " " << window.width() << "x" << window.height();
    EXPECT_TRUE(laidOut(620, 680)) << "the results fit the window";
}

TEST_F(DiskDoctorControllerTest, AChosenFolderIsScannedUnderItsName)
{
    struct Case {
        QUrl chosen;
        std::optional<quorvelle::DiskDoctor::Source> source;
    };
    const QString projects = home.path("Projects");
    const QList<Case> cases{
        {QUrl::fromLocalFile(projects), quorvelle::DiskDoctor::Source{projects, "Projects"}},
        {QUrl::fromLocalFile(projects + "/"), quorvelle::DiskDoctor::Source{projects, "Projects"}},
        // The root of the file system has no name of its own.
        {QUrl::fromLocalFile("/"), quorvelle::DiskDoctor::Source{"/", "Computer"}},
        // Not a folder on this computer: nothing happens.
        {QUrl("https://example.org/Projects"), std::nullopt},
        {QUrl(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toString().toStdString());
        const int generation = doctor->generation();
        controller->scanFolder(c.chosen);
        if (!c.source) {
            EXPECT_EQ(doctor->generation(), generation);
            continue;
        }
        EXPECT_EQ(doctor->source(), c.source);
        EXPECT_EQ(doctor->phase(), Phase::scanning);
        doctor->cancelScan();
        ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::start; }, 20000));
    }
}

TEST_F(DiskDoctorControllerTest, AChosenFolderThatVanishedEndsWithItsMessage)
{
    // The real walk, over a folder removed between the choice and the scan.
    scan.setFindings({});
    controller.reset();
    doctor.reset();
    quorvelle::DiskDoctor real(home.home(), cleaner.get(), buddy.get(),
                               quorvelle::DiskDoctor::Services{.model = languageModel,
                                                               .clock = fakes.clock(),
                                                               .scheduler = fakes.scheduler(),
                                                               .dataHome = home.dataHome(),
                                                               .openURL = [](const QUrl&) { return true; },
                                                               .formatDate = [](const QDateTime& d) { return d.toString(); }});
    DiskDoctorController owner(DiskDoctorController::Services{engine, fakes.log()}, real);
    const QString gone = home.path("Gone");
    ASSERT_TRUE(QDir().mkpath(gone));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    owner.scanFolder(QUrl::fromLocalFile(gone));
    ASSERT_TRUE(QTest::qWaitFor([&real] { return real.phase() == Phase::start; }, 20000));
    ASSERT_TRUE(real.summary().has_value());
    EXPECT_TRUE(real.summary()->startsWith("Buddy could not read Gone")) << real.summary()->toStdString();
}

TEST_F(DiskDoctorControllerTest, ClosingTheWindowDuringAMoveLetsTheMoveFinish)
{
    completeHomeScan(standardFindings());
    QQuickWindow& window = openWindow();
    doctor->setReviewing(true);
    trash.setHeld(true);
    doctor->trashSelected();
    ASSERT_TRUE(cleaner->isTrashing());
    window.close();
    trash.setHeld(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->hasReport() && !cleaner->isTrashing(); }, 20000));
    EXPECT_EQ(doctor->report()->moved.size(), 2);
    EXPECT_FALSE(doctor->isReviewing());
    // Reopened, the window shows the report the move left.
    openWindow();
    EXPECT_TRUE(doctor->hasReport());
}

} // namespace
