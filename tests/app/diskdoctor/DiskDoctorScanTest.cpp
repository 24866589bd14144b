/*
 * Runs whole disk scans against a scripted scanner and checks what the model shows at each stage:
 * phase, progress, findings, the cleaner's figure and the buddy's reactions. A scan goes through a
 * walk and then an analysis; the test waits until the walk has started, ends it by hand with an
 * outcome, then spins the event loop until the phase changes. Walks are numbered across a test, so
 * after a completed home scan the next one is walk 1. Progress runs on the fake scheduler and
 * moves only when a test advances it, while walks run on real threads and need the timed waits.
 */
#include "DiskDoctorFixture.h"

#include <PellandrineCore/disk/DiskAdvice.h>

using namespace testing_support;
using pellandrine::DiskScanOutcome;
using pellandrine::DiskScanProgress;

class DiskDoctorScanTest : public DiskDoctorFixture {};

TEST_F(DiskDoctorScanTest, AHomeScanRunsToItsResultsAndTheCleanersFigure)
{
    QSignalSpy phases(doctor.get(), &quorvelle::DiskDoctor::phaseChanged);
    QSignalSpy progress(doctor.get(), &quorvelle::DiskDoctor::progressChanged);
    QSignalSpy freeable(cleaner.get(), &quorvelle::DiskCleaner::freeableBytesChanged);
    scan.setFindings(standardFindings());
    doctor->scanHome();
    EXPECT_EQ(doctor->phase(), Phase::scanning);
    EXPECT_EQ(doctor->sourceTitle(), "Home");
    EXPECT_TRUE(buddy->isThinking());
    EXPECT_EQ(fired(), QStringList{"typing"});
    ASSERT_TRUE(scan.waitForWalks(1));
    // Walk 0 exists only once a pool thread has picked it up, so its root is read after the wait
    // above.
    EXPECT_EQ(scan.rootOf(0), home.home());

    // Reports come together: many in one interval make one change, with the furthest counts.
    scan.report(0, {10, 1000});
    scan.report(0, {500, 9000});
    // Both reports are still held back: the fake scheduler has not moved yet.
    EXPECT_EQ(progress.size(), 0);
    fakes.scheduler().advance(quorvelle::DiskDoctor::progressInterval);
    ASSERT_EQ(progress.size(), 1);
    EXPECT_EQ(doctor->progress(), (DiskScanProgress{500, 9000}));
    fakes.scheduler().advance(quorvelle::DiskDoctor::progressInterval);
    EXPECT_EQ(progress.size(), 1) << "nothing new, no change";

    scan.finish(0, outcomeFor(home.home()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::done; }, 20000));
    EXPECT_FALSE(doctor->isAnalyzing());
    EXPECT_EQ(doctor->root(), root);
    EXPECT_EQ(doctor->skipped(), QStringList{home.home() + "/locked"});
    EXPECT_EQ(doctor->findings().size(), 4);
    EXPECT_EQ(doctor->selection(), (QSet<QString>{home.path(".cache/tool/a"), home.path(".cache/tool/b")}));
    ASSERT_EQ(doctor->path().size(), 1);
    EXPECT_EQ(doctor->path()[0], root);
    EXPECT_EQ(doctor->picked(), nullptr);
    // The two cache items alone. The duplicate's 5,000,000 is left unselected but counts as
    // freeable, which gives the 45,000,000 below.
    EXPECT_EQ(doctor->selectedBytes(), 40'000'000);
    // Caches and the duplicate; not the large old file nor the Trash.
    EXPECT_EQ(cleaner->freeableBytes(), 45'000'000);
    EXPECT_EQ(freeable.size(), 1);
    EXPECT_EQ(finished, QList<qint64>{45'000'000});
    // Compared with what the advice code makes of the same findings, so a change of wording there
    // does not break this test.
    EXPECT_EQ(doctor->summary(), pellandrine::DiskAdvice::summary(*root, doctor->findings()));
    EXPECT_EQ(doctor->headline(), pellandrine::DiskAdvice::headline(doctor->findings()));
    EXPECT_FALSE(doctor->summaryIsAI());
    EXPECT_FALSE(buddy->isThinking());
    EXPECT_EQ(fired(), (QStringList{"typing", "nod"}));
    // One change to scanning and one to done: the analysis shows in isAnalyzing and is no phase
    // change of its own.
    EXPECT_EQ(phases.size(), 2);
}

TEST_F(DiskDoctorScanTest, AnotherFolderLeavesTheCleanersFigureAlone)
{
    completeHomeScan(standardFindings());
    ASSERT_EQ(cleaner->freeableBytes(), 45'000'000);
    // A single duplicate of 7 bytes, so that the figure this scan finishes with cannot be mistaken
    // for the home scan's.
    scan.setFindings({{pellandrine::FindingRule::duplicates, {item(file("p/x"), 7)}, "Copies."}});
    doctor->start(home.path("p"), "p");
    ASSERT_TRUE(scan.waitForWalks(2));
    scan.finish(1, outcomeFor(home.path("p")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::done; }, 20000));
    EXPECT_EQ(cleaner->freeableBytes(), 45'000'000);
    // Both scans announce their own figure when they finish, but only the home scan's reached the
    // cleaner.
    EXPECT_EQ(finished, (QList<qint64>{45'000'000, 7}));
}

TEST_F(DiskDoctorScanTest, ANewerScanSupersedesTheOlderOne)
{
    scan.setFindings(standardFindings());
    doctor->start(home.path("a"), "a");
    doctor->start(home.path("b"), "b");
    ASSERT_TRUE(scan.waitForWalks(2));
    EXPECT_EQ(doctor->sourceTitle(), "b");
    // Each start raises the generation by one, the superseded one included.
    EXPECT_EQ(doctor->generation(), 2);
    // The two walks start on pool threads, in either order.
    const int older = scan.rootOf(0) == home.path("a") ? 0 : 1;
    // If walk 0 has root "a", older is 0 and newer is 1; if the threads started the other way
    // round, older is 1 and newer is 0.
    const int newer = 1 - older;
    ASSERT_EQ(scan.rootOf(newer), home.path("b"));

    // The older walk was asked to stop; even its reports and results, had it ended, land nowhere.
    scan.report(older, {999, 999});
    // A full interval has to pass, or the progress would be empty merely because reports are held
    // back, not because this one was dropped.
    fakes.scheduler().advance(quorvelle::DiskDoctor::progressInterval);
    EXPECT_EQ(doctor->progress(), DiskScanProgress{});
    ASSERT_TRUE(QTest::qWaitFor([this] { return scan.running() == 1; }, 20000));
    // Delivers whatever the ended walk left in the event queue, so the checks below see its effect
    // if it had one.
    QCoreApplication::processEvents();
    EXPECT_EQ(doctor->phase(), Phase::scanning);
    EXPECT_TRUE(buddy->isThinking()) << "the older scan's end must not stop the newer one's thinking";
    EXPECT_FALSE(doctor->isAnalyzing());

    scan.finish(newer, outcomeFor(home.path("b")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::done; }, 20000));
    EXPECT_EQ(doctor->root()->url, home.path("b"));
    // The superseded scan announces no figure.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(buddy->isThinking());
}

TEST_F(DiskDoctorScanTest, CancellingEndsInTheStartPhaseSilently)
{
    // The moment at which a scan is cancelled. Both must leave the same state behind, so both go
    // through the same checks.
    struct Case {
        const char* what;
        bool duringAnalysis;
    };
    for (const Case c : {Case{"during the walk", false}, Case{"during the analysis", true}}) {
        scan.setFindings(standardFindings());
        // Holding the analysis keeps the second case inside it; otherwise it could be over before
        // the cancel.
        scan.setHoldAnalyses(c.duringAnalysis);
        firedSpy->clear();
        // The index of the walk about to start. The scanner's wait takes a count instead, hence
        // the + 1 below: walk 1 is there once two walks have started.
        const int walks = walksStarted++;
        doctor->scanHome();
        ASSERT_TRUE(scan.waitForWalks(walks + 1)) << c.what;
        if (c.duringAnalysis) {
            scan.finish(walks, outcomeFor(home.home()));
            ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->isAnalyzing(); }, 20000)) << c.what;
            // Only the first scan of this loop gets as far as its analysis.
            ASSERT_TRUE(scan.waitForAnalyses(1)) << c.what;
        }
        const int generation = doctor->generation();
        doctor->cancelScan();
        // The task is let go within the cancel call itself, while the phase returns to start only
        // later and has to be waited for.
        EXPECT_FALSE(doctor->hasScanTask()) << c.what;
        // Released only after the cancel: let go earlier, the analysis could finish the scan and
        // leave nothing to cancel.
        scan.releaseAnalyses();
        ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::start; }, 20000)) << c.what;
        // Cancelling does not count as a new scan.
        EXPECT_EQ(doctor->generation(), generation) << c.what;
        EXPECT_FALSE(doctor->summary()) << c.what;
        EXPECT_FALSE(doctor->isAnalyzing()) << c.what;
        EXPECT_EQ(doctor->root(), nullptr) << c.what;
        EXPECT_FALSE(buddy->isThinking()) << c.what;
        // The shake belongs to a folder that could not be read; a cancel is not shown as a
        // failure.
        EXPECT_FALSE(fired().contains("shake")) << c.what;
        EXPECT_TRUE(finished.isEmpty()) << c.what;
        scan.setHoldAnalyses(false);
    }
}

TEST_F(DiskDoctorScanTest, AFolderThatCannotBeReadSaysSoAndKeepsTheLastSkippedList)
{
    completeHomeScan(standardFindings());
    const QStringList skipped = doctor->skipped();
    firedSpy->clear();
    doctor->start(home.path("Projects"), "Projects");
    ASSERT_TRUE(scan.waitForWalks(2));
    // An outcome with no root, only a message, is how the walk says that it could not read the
    // folder.
    scan.finish(1, DiskScanOutcome{std::nullopt, false, "Cannot read /x: Permission denied"});
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::start; }, 20000));
    // The sentence names the folder by the title given to start, not by its path, and then adds
    // the scanner's message unchanged.
    EXPECT_EQ(doctor->summary(), "Buddy could not read Projects. Cannot read /x: Permission denied");
    EXPECT_EQ(doctor->skipped(), skipped);
    EXPECT_TRUE(fired().contains("shake"));
    EXPECT_FALSE(buddy->isThinking());
    EXPECT_TRUE(buddy->errorUntil().has_value());
}

TEST_F(DiskDoctorScanTest, AStartResetsTheResultsAndLeavesTheDetailsWithoutTellingTheWindow)
{
    completeHomeScan(standardFindings());
    int told = 0;
    doctor->onDetailsChange = [&](bool) { ++told; };
    // From here to the explanation, state is filled in that the next start has to clear, or in the
    // question's case keep.
    doctor->setShowsDetails(true);
    doctor->pick(download);
    doctor->setQuestion("why?");
    doctor->explain(doctor->findings()[0].id());
    doctor->scanHome();
    // Checked with no wait and no event loop in between: the reset happens within scanHome, before
    // any result of the new walk can arrive.
    EXPECT_FALSE(doctor->showsDetails());
    // Neither opening the details through the setter above nor closing them by the start calls the
    // callback.
    EXPECT_EQ(told, 0);
    EXPECT_EQ(doctor->root(), nullptr);
    EXPECT_TRUE(doctor->findings().isEmpty());
    EXPECT_TRUE(doctor->selection().isEmpty());
    EXPECT_TRUE(doctor->path().isEmpty());
    EXPECT_EQ(doctor->picked(), nullptr);
    EXPECT_TRUE(doctor->explanations().isEmpty());
    EXPECT_FALSE(doctor->summary());
    EXPECT_EQ(doctor->headline(), "");
    // Kept: the question field and the skipped list of the scan before.
    EXPECT_EQ(doctor->question(), "why?");
    EXPECT_FALSE(doctor->skipped().isEmpty());
}

TEST_F(DiskDoctorScanTest, DestroyingTheModelDuringAWalkStopsItsWorker)
{
    doctor->scanHome();
    // Without this wait the model could be destroyed before a walk runs, and the test would prove
    // nothing.
    ASSERT_TRUE(scan.waitForWalks(1));
    EXPECT_EQ(scan.running(), 1);
    doctor.reset();
    // The walk saw its stop request and ended before the model was gone.
    EXPECT_EQ(scan.running(), 0);
}
