/*
 * Checks what the doctor does once a scan has its results: walking through the tree, moving the
 * selection to the Trash, and writing texts by rule or with the language model. Model requests
 * collect in languageModel.held until a test answers them; an answered request leaves the list, so
 * index 0 is the oldest one still open. Work that ends later is awaited with qWaitFor, which keeps
 * the event loop turning. Buddy's celebration hangs on the fake scheduler instead and comes only
 * when a test advances it.
 */
#include "DiskDoctorFixture.h"

#include "support/FakeLanguageModel.h"

#include <PellandrineCore/disk/CleanupTarget.h>
#include <PellandrineCore/disk/DiskAdvice.h>
#include <PellandrineCore/system/ByteCount.h>

using namespace testing_support;
using pellandrine::CleanupItem;
using pellandrine::FindingRule;

class DiskDoctorResultsTest : public DiskDoctorFixture {
protected:
    // The text of the last message of held request `index`.
    QString prompt(qsizetype index) const
    {
        // Message 0 holds the instructions and message 1 the prompt. value() gives an empty
        // default for an index that isn't there, so a missing request fails the comparison instead
        // of crashing the test.
        return languageModel.held.value(index).messages.value(1).content;
    }
};

TEST_F(DiskDoctorResultsTest, OpeningPickingAndGoingBack)
{
    completeHomeScan(standardFindings());
    QSignalSpy path(doctor.get(), &quorvelle::DiskDoctor::pathChanged);

    // A file is only picked.
    doctor->open(download);
    // The path holds the root alone: a file adds no level.
    EXPECT_EQ(doctor->path().size(), 1);
    EXPECT_EQ(doctor->picked(), download);
    // A folder with children is drilled into, once.
    doctor->open(cacheFolder);
    doctor->open(cacheFolder);
    EXPECT_EQ(doctor->path(), (QList<pellandrine::DiskItemPtr>{root, cacheFolder}));
    // The second open() of the same folder adds no level and sends no signal.
    EXPECT_EQ(path.size(), 1);

    // Picking the same item keeps the question and the answer; another one clears both.
    doctor->setQuestion("safe?");
    // The model was not made available here, so the answer has to be in place as soon as ask()
    // returns.
    doctor->ask();
    ASSERT_TRUE(doctor->answer());
    // Opening the folder had picked it already, which is why this counts as the same item.
    doctor->pick(cacheFolder);
    EXPECT_EQ(doctor->question(), "safe?");
    EXPECT_TRUE(doctor->answer());
    doctor->pick(nullptr);
    EXPECT_EQ(doctor->question(), "");
    EXPECT_FALSE(doctor->answer());
    doctor->pick(nullptr);

    // The path has two entries, so 0 and 1 are the valid indexes. Values outside that range must
    // leave it alone.
    for (int outside : {-1, 2, 99}) {
        doctor->goBack(outside);
        EXPECT_EQ(doctor->path().size(), 2) << outside;
    }
    // Index 1 is the level already shown, so nothing is cut off; index 0 drops all that comes
    // after the root.
    doctor->goBack(1);
    EXPECT_EQ(doctor->path().size(), 2);
    doctor->goBack(0);
    EXPECT_EQ(doctor->path(), QList<pellandrine::DiskItemPtr>{root});
}

TEST_F(DiskDoctorResultsTest, TheMoveReportsAndLowersOnlyWhatTheFigureCounted)
{
    completeHomeScan(standardFindings());
    const QString a = home.path(".cache/tool/a");
    const QString b = home.path(".cache/tool/b");
    const QString copy = home.path("Documents/copy.pdf");
    const QString big = home.path("big.iso");
    // One in use, one gone before the move, one not in the freeable figure at all.
    trash.setInUse({b});
    // The file goes after the scan listed it, so the move meets a path that no longer exists and
    // has to report it as failed.
    QFile::remove(copy);
    doctor->toggle(copy);
    doctor->toggle(big);
    doctor->toggle(home.dataHome() + "/Trash");
    // The two caches were selected by the scan itself, and the toggles add the copy and the
    // download. The Trash's path does enter the selection, as the check after the move shows, but
    // not the items to be moved.
    EXPECT_EQ(doctor->selectedItems().size(), 4) << "the Trash's own item never counts";
    // The details show the download picked, the cache folder open.
    doctor->open(cacheFolder);
    doctor->pick(download);
    doctor->setReviewing(true);
    doctor->setShowsDetails(true);
    QList<bool> told;
    // The check inside the callback fixes the order: the details close first, and only then does
    // the report appear.
    doctor->onDetailsChange = [&](bool shows) {
        told << shows;
        EXPECT_FALSE(doctor->hasReport()) << "the window is told before the report is in place";
    };
    QSignalSpy trashing(cleaner.get(), &quorvelle::DiskCleaner::isTrashingChanged);

    doctor->trashSelected();
    EXPECT_TRUE(cleaner->isTrashing());
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->hasReport(); }, 20000));
    // One change when the move starts and one when it ends.
    EXPECT_EQ(trashing.size(), 2);
    EXPECT_EQ(told, QList<bool>{false});
    EXPECT_FALSE(doctor->isReviewing());
    const auto& report = *doctor->report();
    ASSERT_EQ(report.moved.size(), 2);
    // The moved items come in the order of the findings, caches before the old file.
    EXPECT_EQ(report.moved[0].url, a);
    EXPECT_EQ(report.moved[1].url, big);
    // The cache in use and the copy that was already gone.
    ASSERT_EQ(report.failed.size(), 2);
    // 30'000'000 for the cache and 3'000'000'000 for the download were moved. The title counts
    // both, though the download was never part of the freeable figure.
    EXPECT_EQ(events, (QStringList{"finish:Moved " + pellandrine::ByteCount::format(3'030'000'000)
                                       + " to the Trash | 2 items were in use or protected and stayed.",
                                   "outcome:moved"}));
    // The figure counted the caches and the duplicate: only the moved cache comes off.
    EXPECT_EQ(cleaner->freeableBytes(), 45'000'000 - 30'000'000);
    // What stayed stays listed and selected; the moved ones leave both.
    EXPECT_EQ(doctor->selection(), (QSet<QString>{b, copy, home.dataHome() + "/Trash"}));
    QStringList rules;
    for (const auto& finding : doctor->findings())
        rules << finding.id() + ":" + QString::number(finding.items.size());
    // The large old file was the only item of its finding, so the whole finding goes; the caches
    // keep one item of two.
    EXPECT_EQ(rules, (QStringList{"developerCaches:1", "duplicates:1", "trash:1"}));
    // The details follow the move: the download leaves the tree, its folder loses its bytes, the
    // cache folder still open is the same one, and a pick of what went is gone with it.
    ASSERT_TRUE(doctor->root());
    // 3'040'000'000 less the download's 3'000'000'000. The moved cache takes nothing off, because
    // the tree knows only the file blob in that folder and has no node for it. That is also why
    // the cache folder can be compared by pointer.
    EXPECT_EQ(doctor->root()->size, 40'000'000);
    EXPECT_EQ(doctor->root()->children, std::vector<pellandrine::DiskItemPtr>{cacheFolder});
    // Compared with the doctor's own root, so the path must start at the lowered root and not at a
    // stale one.
    EXPECT_EQ(doctor->path(), (QList<pellandrine::DiskItemPtr>{doctor->root(), cacheFolder}));
    EXPECT_FALSE(doctor->picked());
    EXPECT_TRUE(doctor->summary().value_or("").contains("uses " + pellandrine::ByteCount::format(40'000'000)))
        << doctor->summary().value_or("").toStdString();

    // Buddy celebrates 1.4 s after the report, not before.
    fakes.scheduler().advance(quorvelle::DiskDoctor::celebrateDelay - std::chrono::milliseconds(1));
    EXPECT_FALSE(fired().contains("celebrate"));
    fakes.scheduler().advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(fired().contains("celebrate"));

    doctor->dismissReport();
    EXPECT_FALSE(doctor->hasReport());
}

TEST_F(DiskDoctorResultsTest, AfterAMoveTheTextsSayWhatMovedAndWhatRemains)
{
    makeModelAvailable();
    completeHomeScan(standardFindings());
    // The headline is asked for after the scan is done, so the request has to be awaited.
    // Answering it first makes the later return to rule text visible.
    ASSERT_TRUE(QTest::qWaitFor([this] { return languageModel.held.size() == 1; }, 20000));
    languageModel.answer(0, FakeLanguageModel::text("You can free 45 MB of caches."));
    ASSERT_TRUE(doctor->summaryIsAI());
    // The model supplies only a part of the summary; the sentence with the figure stays beside it.
    ASSERT_TRUE(doctor->summary()->contains("Buddy found " + pellandrine::ByteCount::format(45'000'000)));
    // What lands in the Trash makes its folder grow.
    const QString trashFolder = home.dataHome() + "/Trash";
    // Written after the scan, so the finding still says 7'000'000 until the folder is measured
    // again. The expected size is measured with allocatedSize(), since the space a file takes on
    // disk may differ from its 300'000 bytes.
    home.write(".local/share/Trash/files/blob", QByteArray(300'000, 'b'));
    const qint64 trashNow = pellandrine::CleanupTarget::allocatedSize(trashFolder);
    ASSERT_GT(trashNow, 0);

    QList<qint64> left;
    doctor->onFreeableLeft = [&](qint64 bytes) { left << bytes; };
    doctor->trashSelected();
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->hasReport(); }, 20000));
    // The caches went; the duplicate of 5 MB is what remains to free, and Buddy's note is told so.
    EXPECT_EQ(doctor->freeableBytes(), 5'000'000);
    // A list with one entry also shows that the callback ran just once.
    EXPECT_EQ(left, QList<qint64>{5'000'000});
    const QString summary = doctor->summary().value_or("");
    EXPECT_TRUE(summary.startsWith("Moved " + pellandrine::ByteCount::format(40'000'000) + " to the Trash. "))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("Buddy found " + pellandrine::ByteCount::format(5'000'000) + " you can free"))
        << summary.toStdString();
    // The old total must be gone from the text, not merely joined by the new one.
    EXPECT_FALSE(summary.contains(pellandrine::ByteCount::format(45'000'000)));
    // The model's sentence spoke of the findings before the move.
    EXPECT_FALSE(doctor->summaryIsAI());
    EXPECT_EQ(doctor->headline(), pellandrine::DiskAdvice::headline(doctor->findings()));

    // The Trash's row is measured again, and the summary follows it.
    const auto trashBytes = [this] {
        for (const auto& finding : doctor->findings()) {
            if (finding.rule == FindingRule::trash)
                return finding.bytes();
        }
        // Tells a missing Trash row from one measured as 0 bytes.
        return qint64(-1);
    };
    // The new measurement may come in after the report, so it has a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return trashBytes() == trashNow; }, 20000)) << trashBytes();
    EXPECT_TRUE(doctor->summary()->endsWith(" The Trash holds " + pellandrine::ByteCount::format(trashNow) + "."))
        << doctor->summary()->toStdString();
}

TEST_F(DiskDoctorResultsTest, ASecondMoveWhileOneRunsMovesNothingTwice)
{
    completeHomeScan(standardFindings());
    // Holding the fake keeps the first move open, so the second trashSelected() surely falls
    // within it.
    trash.setHeld(true);
    doctor->trashSelected();
    ASSERT_TRUE(cleaner->isTrashing());
    doctor->trashSelected();
    trash.setHeld(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->hasReport() && !cleaner->isTrashing(); }, 20000));
    // One turn of the loop: the report's queued notices are counted once they ran.
    QTest::qWait(0);
    // Two attempts for two selected caches; a second run would have made more. The two events are
    // one finish and one outcome, and 45 MB less 40 MB leaves the 5 MB below.
    EXPECT_EQ(trash.attempts(), 2);
    EXPECT_EQ(doctor->report()->moved.size(), 2);
    EXPECT_EQ(events.size(), 2) << events.join('\n').toStdString();
    EXPECT_EQ(cleaner->freeableBytes(), 5'000'000);
}

TEST_F(DiskDoctorResultsTest, NothingMovedKeepsTheListsAndDoesNotCelebrate)
{
    completeHomeScan(standardFindings());
    // These two are the whole selection after the scan, so the move has nothing it can carry out.
    trash.setInUse({home.path(".cache/tool/a"), home.path(".cache/tool/b")});
    const auto findings = doctor->findings();
    doctor->trashSelected();
    ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->hasReport(); }, 20000));
    EXPECT_EQ(events, (QStringList{"finish:Nothing was moved | The items are in use or protected.", "outcome:none"}));
    EXPECT_EQ(doctor->findings().size(), findings.size());
    EXPECT_EQ(doctor->selection().size(), 2);
    EXPECT_EQ(cleaner->freeableBytes(), 45'000'000);
    // Well past the celebrate delay, so a celebration that was merely scheduled would show up
    // here.
    fakes.scheduler().advance(std::chrono::seconds(5));
    EXPECT_FALSE(fired().contains("celebrate"));
}

TEST_F(DiskDoctorResultsTest, OpenTrashPrefersTheTrashLocation)
{
    doctor->openTrash();
    acceptsTrashURL = false;
    doctor->openTrash();
    // The first call is accepted and adds one address. The second is refused, so it adds the trash
    // address and then the folder with the files as the fallback.
    EXPECT_EQ(opened, (QStringList{"trash:///", "trash:///",
                                   QUrl::fromLocalFile(home.dataHome() + "/Trash/files").toString()}));
}

TEST_F(DiskDoctorResultsTest, WithoutTheModelEveryTextIsRuleBased)
{
    languageModel.availability = Availability{Availability::State::unreachable, "127.0.0.1:8080"};
    completeHomeScan(standardFindings());
    // One turn of the loop: the scan's results are handed over before the question.
    QTest::qWait(0);
    // Made after the wait, so it counts only what the question below sets off. Rule text is ready
    // at once, and the doctor must never pass through the answering state.
    QSignalSpy answering(doctor.get(), &quorvelle::DiskDoctor::isAnsweringChanged);
    // The argument names a group, while the text is stored under the id of the finding in it.
    doctor->explainGroup("developerJunk");
    EXPECT_EQ(doctor->explanations().value("developerCaches"),
              pellandrine::DiskAdvice::explanation(doctor->findings()[0]));
    doctor->pick(download);
    doctor->ask();
    // The date comes from the fake clock, so the doctor's answer and the expected one are worked
    // out for the same moment.
    EXPECT_EQ(doctor->answer(), pellandrine::DiskAdvice::answer(*download, doctor->findings(), home.home(),
                                                                fakes.clock().now()));
    EXPECT_FALSE(doctor->answerIsAI());
    EXPECT_EQ(answering.size(), 0);
    // Shows that the model wasn't tried at all, rather than tried and given up.
    EXPECT_TRUE(languageModel.completions.isEmpty());
    EXPECT_FALSE(doctor->summaryIsAI());
}

TEST_F(DiskDoctorResultsTest, TheModelWritesTheHeadlineAndExplanationsInFreshConversations)
{
    makeModelAvailable();
    completeHomeScan(standardFindings());
    ASSERT_TRUE(QTest::qWaitFor([this] { return languageModel.held.size() == 1; }, 20000));
    const auto& request = languageModel.held[0];
    EXPECT_TRUE(request.tools.isEmpty());
    ASSERT_EQ(request.messages.size(), 2);
    EXPECT_EQ(request.messages[0].content, pellandrine::DiskDoctorFacts::instructions());
    EXPECT_TRUE(prompt(0).startsWith("Write one short sentence, at most 15 words, about what this disk scan can free.\n"
                                     "Scanned " + home.home() + ": "));
    // Spaces around the reply and the bold marks are dropped before it is shown.
    languageModel.answer(0, FakeLanguageModel::text("  You can free **45 MB** of caches.\n"));
    EXPECT_EQ(doctor->headline(), "You can free 45 MB of caches.");
    EXPECT_TRUE(doctor->summaryIsAI());

    // Asked twice while running: one request, and an empty entry meanwhile.
    doctor->explain("developerCaches");
    doctor->explain("developerCaches");
    ASSERT_EQ(languageModel.held.size(), 1);
    // The default tells an entry that exists but is empty from one that is missing.
    EXPECT_EQ(doctor->explanations().value("developerCaches", "<none>"), "");
    EXPECT_TRUE(prompt(0).startsWith("Explain to a non-technical user what these items are and whether removing them "
                                     "is safe.\nDeveloper caches, risk Safe. Rule: Caches.\n- "));
    EXPECT_EQ(languageModel.held[0].messages.size(), 2) << "no earlier conversation is carried over";
    // The model's Markdown is shown as its words.
    languageModel.answer(0, FakeLanguageModel::text("**Build caches.**\n- *Safe* to remove"));
    // Bold and italic marks vanish, and the list dash becomes a bullet sign.
    EXPECT_EQ(doctor->explanations().value("developerCaches"), QString::fromUtf8("Build caches.\n\u2022 Safe to remove"));
}

TEST_F(DiskDoctorResultsTest, ModelAnswersThatFailComeBackRuleBased)
{
    makeModelAvailable();
    completeHomeScan(standardFindings());
    ASSERT_TRUE(QTest::qWaitFor([this] { return languageModel.held.size() == 1; }, 20000));
    languageModel.answer(0, FakeLanguageModel::text("Headline."));
    // Copied before the loop, as the source of the rule text each failed reply must fall back to.
    const auto findings = doctor->findings();
    struct Case {
        const char* what;
        QString rule;
        quorvelle::LanguageModel::Result reply;
    };
    // Each case uses another rule, so no explanation from an earlier case can stand in for the
    // expected one.
    const QList<Case> cases{
        {"blank", "developerCaches", FakeLanguageModel::text(" \n ")},
        {"a failure", "duplicates", quorvelle::LanguageModel::Result(quorvelle::LanguageModel::Failure{"boom"})},
        {"a tool call", "largeOldFiles", FakeLanguageModel::call("removeWidget", "{}")},
        {"no reply in time", "trash",
         quorvelle::LanguageModel::Result(quorvelle::LanguageModel::Failure{"The language model did not answer in time."})},
    };
    for (const Case& c : cases) {
        doctor->explain(c.rule);
        ASSERT_EQ(languageModel.held.size(), 1) << c.what;
        languageModel.answer(0, c.reply);
        QString expected;
        for (const auto& finding : findings) {
            if (finding.id() == c.rule)
                expected = pellandrine::DiskAdvice::explanation(finding);
        }
        EXPECT_EQ(doctor->explanations().value(c.rule), expected) << c.what;
        // Starts the next case from an empty list, so the count of 1 above belongs to that case's
        // own request.
        languageModel.held.clear();
    }
}

TEST_F(DiskDoctorResultsTest, AtMostTwoRequestsRunAtOnce)
{
    makeModelAvailable();
    completeHomeScan(standardFindings());
    ASSERT_TRUE(QTest::qWaitFor([this] { return languageModel.held.size() == 1; }, 20000));
    doctor->explain("developerCaches");
    doctor->explain("duplicates");
    doctor->explain("trash");
    // The headline and the caches are running; the duplicates and the Trash wait.
    EXPECT_EQ(languageModel.held.size(), 2);
    languageModel.answer(0, FakeLanguageModel::text("Headline."));
    // One answer frees one place, and the waiting request that came first takes it. The list is
    // now caches, duplicates.
    ASSERT_EQ(languageModel.held.size(), 2);
    EXPECT_TRUE(prompt(1).contains("Duplicate files"));
    // Now the Trash moves up behind the duplicates; after the next answer it is the only one left.
    languageModel.answer(0, FakeLanguageModel::text("Caches."));
    languageModel.answer(0, FakeLanguageModel::text("Copies."));
    ASSERT_EQ(languageModel.held.size(), 1);
    EXPECT_TRUE(prompt(0).contains("The Trash"));
}

TEST_F(DiskDoctorResultsTest, AnswersAboutAnEarlierScanAreDropped)
{
    makeModelAvailable();
    completeHomeScan(standardFindings());
    ASSERT_TRUE(QTest::qWaitFor([this] { return languageModel.held.size() == 1; }, 20000));
    doctor->explain("developerCaches");
    doctor->pick(download);
    doctor->ask();
    // True although the question is still waiting: the headline and the explanation fill both
    // places, hence the count of 2.
    EXPECT_TRUE(doctor->isAnswering());
    ASSERT_EQ(languageModel.held.size(), 2);

    // The same folder again: its root has the same path, but the texts were about the old scan.
    completeHomeScan(standardFindings());
    // Both requests in front come from the first scan, so these two replies must change nothing.
    // The headline stays rule text and no explanation appears.
    languageModel.answer(0, FakeLanguageModel::text("Old headline."));
    languageModel.answer(0, FakeLanguageModel::text("Old explanation."));
    EXPECT_EQ(doctor->headline(), pellandrine::DiskAdvice::headline(doctor->findings()));
    EXPECT_FALSE(doctor->summaryIsAI());
    EXPECT_FALSE(doctor->explanations().contains("developerCaches"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return languageModel.held.size() >= 1; }, 20000));
    languageModel.answer(0, FakeLanguageModel::text("Old answer."));
    // If the old question stayed open, a later ask() would be ignored.
    EXPECT_FALSE(doctor->isAnswering());
    EXPECT_FALSE(doctor->answer());
}

TEST_F(DiskDoctorResultsTest, AQuestionIsAnsweredForThePickedItemOnly)
{
    makeModelAvailable();
    completeHomeScan(standardFindings());
    ASSERT_TRUE(QTest::qWaitFor([this] { return languageModel.held.size() == 1; }, 20000));
    languageModel.answer(0, FakeLanguageModel::text("Headline."));
    doctor->pick(download);
    // A question of spaces only is replaced by the standard one, as the prompt below shows.
    doctor->setQuestion("   ");
    doctor->ask();
    doctor->ask();
    ASSERT_EQ(languageModel.held.size(), 1) << "a question while one is answered is ignored";
    EXPECT_TRUE(prompt(0).startsWith("Question: Is it safe to delete this?\nThe item:\nPath: " + home.path("big.iso")
                                     + "\nKind: file, "));
    languageModel.answer(0, FakeLanguageModel::text("It is a disk image."));
    EXPECT_EQ(doctor->answer(), "It is a disk image.");
    EXPECT_FALSE(doctor->isAnswering());

    doctor->setQuestion("And this?");
    doctor->ask();
    // Picking another item while the request runs gives up the question, but the request stays in
    // the list and can still be answered. Its late text must not appear under the new item.
    doctor->pick(cacheFolder);
    languageModel.answer(0, FakeLanguageModel::text("Late."));
    EXPECT_FALSE(doctor->answer());
    EXPECT_FALSE(doctor->isAnswering());
}
