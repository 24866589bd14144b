#include "DiskDoctorFixture.h"

#include "support/FakeLanguageModel.h"

#include "diskdoctor/DiskModelQueue.h"

#include <PellandrineCore/time/RelativeAge.h>
#include <PellandrineCore/disk/DiskAdvice.h>

using namespace testing_support;

class DiskDoctorAnswerTest : public DiskDoctorFixture {
protected:
    // A scan with the model ready and its headline request out of the way, `download` picked.
    void pickWithModel()
    {
        makeModelAvailable();
        completeHomeScan(standardFindings());
        ASSERT_TRUE(QTest::qWaitFor([this] { return languageModel.held.size() == 1; }, 20000));
        languageModel.answer(0, FakeLanguageModel::text("Headline."));
        languageModel.held.clear();
        doctor->pick(download);
    }
    [[nodiscard]] QString ruleAnswer()
    {
        return pellandrine::DiskAdvice::answer(*download, doctor->findings(), home.home(), fakes.clock().now());
    }
};

// One item asked about again and again: every answer brings its own source, so a rule-based text
// that stands in for a failed reply is never badged as the model's, and a model reply after it is.
TEST_F(DiskDoctorAnswerTest, EveryAnswerCarriesItsOwnSource)
{
    pickWithModel();
    const QString markup = "<b>Big</b> <a href='file:///etc'>image</a> " + QString(100 * 1024, QLatin1Char('#'));
    struct Case {
        const char* what;
        quorvelle::LanguageModel::Result reply;
        QString expected;                                       // empty: the rule-based answer
        bool isAI;
    };
    const QList<Case> cases{
        {"a reply", FakeLanguageModel::text(" It is a disk image. \n"), "It is a disk image.", true},
        {"a failure", quorvelle::LanguageModel::Result(quorvelle::LanguageModel::Failure{"boom"}), {}, false},
        {"a reply again", FakeLanguageModel::text("Safe to delete."), "Safe to delete.", true},
        {"a reply in Markdown", FakeLanguageModel::text("**Tip:** it is a *disk image*."), "Tip: it is a disk image.", true},
        {"a blank reply", FakeLanguageModel::text(" \n "), {}, false},
        {"a tool call", FakeLanguageModel::call("removeWidget", "{}"), {}, false},
        {"a huge reply with markup", FakeLanguageModel::text(markup),
         markup.left(quorvelle::DiskModelQueue::maxAnswerLength), true},
        {"no reply in time",
         quorvelle::LanguageModel::Result(quorvelle::LanguageModel::Failure{"The language model did not answer in time."}),
         {}, false},
    };
    for (const Case& c : cases) {
        QSignalSpy changed(doctor.get(), &quorvelle::DiskDoctor::answerChanged);
        const std::pair<std::optional<QString>, bool> before{doctor->answer(), doctor->answerIsAI()};
        doctor->ask();
        ASSERT_EQ(languageModel.held.size(), 1) << c.what;
        EXPECT_TRUE(doctor->isAnswering()) << c.what;
        languageModel.answer(0, c.reply);
        EXPECT_FALSE(doctor->isAnswering()) << c.what;
        EXPECT_EQ(doctor->answer(), c.expected.isEmpty() ? ruleAnswer() : c.expected) << c.what;
        EXPECT_EQ(doctor->answerIsAI(), c.isAI) << c.what;
        EXPECT_EQ(doctor->property("answerIsAI").toBool(), c.isAI) << c.what;
        const bool differs = doctor->answer() != before.first || doctor->answerIsAI() != before.second;
        EXPECT_EQ(changed.size(), differs ? 1 : 0) << c.what;
        languageModel.held.clear();
    }

}

TEST_F(DiskDoctorAnswerTest, AReplyAskedBeforeThePickChangedIsDropped)
{
    pickWithModel();
    doctor->setQuestion("What is it?");
    doctor->ask();
    ASSERT_EQ(languageModel.held.size(), 1);

    // Away and back to the same item: the reply was asked before, about a question now cleared.
    doctor->pick(cacheFolder);
    doctor->pick(download);
    EXPECT_EQ(doctor->question(), "");
    languageModel.answer(0, FakeLanguageModel::text("Late reply."));
    EXPECT_FALSE(doctor->answer());
    EXPECT_FALSE(doctor->answerIsAI());
    EXPECT_FALSE(doctor->isAnswering());

    // The item can be asked about afresh at once.
    doctor->ask();
    ASSERT_EQ(languageModel.held.size(), 1);
    languageModel.answer(0, FakeLanguageModel::text("Fresh reply."));
    EXPECT_EQ(doctor->answer(), "Fresh reply.");
    EXPECT_TRUE(doctor->answerIsAI());

    // Another pick clears the answer and its source together.
    doctor->pick(cacheFolder);
    EXPECT_FALSE(doctor->answer());
    EXPECT_FALSE(doctor->answerIsAI());
}

// The values the finding cards read: a card of 45 items hands over 40 rows and counts 5 more,
// but every path, so its check box selects all 45; rows carry the relative date when there is one.
TEST_F(DiskDoctorAnswerTest, FindingCardsListAtMostFortyRowsButSelectAll)
{
    using pellandrine::FindingRule;
    QList<pellandrine::CleanupItem> many;
    for (int i = 0; i < 45; ++i) {
        auto entry = item(home.path(QString("Downloads/setup-%1.deb").arg(i)), 1'000'000);
        if (i == 0)
            entry.modified = fakes.clock().now().addDays(-1);
        many.append(entry);
    }
    completeHomeScan({{FindingRule::oldInstallers, many, "Installers."},
                      {FindingRule::trash, {item(home.dataHome() + "/Trash", 7'000'000)}, "Trash."}});

    const QVariantList cards = doctor->property("findings").toList();
    ASSERT_EQ(cards.size(), 2);
    const QVariantMap installers = cards[0].toMap();
    EXPECT_EQ(installers["id"], "oldInstallers");
    EXPECT_EQ(installers["title"], "Old installers in Downloads");
    EXPECT_EQ(installers["symbol"], "arrow.down.circle");
    EXPECT_EQ(installers["risk"], "review");
    EXPECT_EQ(installers["allowsTrash"], true);
    EXPECT_EQ(installers["bytes"].toLongLong(), 45'000'000);
    EXPECT_EQ(installers["paths"].toStringList().size(), 45);
    const QVariantList rows = installers["items"].toList();
    ASSERT_EQ(rows.size(), 40);
    EXPECT_EQ(installers["moreCount"], 5);
    EXPECT_EQ(rows[0].toMap()["age"], "yesterday");
    EXPECT_EQ(rows[1].toMap()["age"], "") << "no date, no phrase";
    EXPECT_EQ(rows[39].toMap()["path"], home.path("Downloads/setup-39.deb"));
    const QVariantMap trashCard = cards[1].toMap();
    EXPECT_EQ(trashCard["allowsTrash"], false);
    EXPECT_EQ(trashCard["risk"], "safe");
    EXPECT_EQ(trashCard["moreCount"], 0);

    // Ticking the card ticks all 45; the footer's figures count them all.
    for (const QString& path : installers["paths"].toStringList())
        doctor->toggle(path);
    EXPECT_EQ(doctor->property("selectedCount").toInt(), 45);
    EXPECT_EQ(doctor->property("selectedBytes").toLongLong(), 45'000'000);
    EXPECT_EQ(doctor->property("freeableBytes").toLongLong(), 45'000'000) << "the Trash is not counted";
}

TEST_F(DiskDoctorAnswerTest, ThePickedItemAndShowInFiles)
{
    completeHomeScan(standardFindings());
    EXPECT_FALSE(doctor->property("picked").isValid());
    doctor->pick(download);
    const QVariantMap picked = doctor->property("picked").toMap();
    EXPECT_EQ(picked["name"], "big.iso");
    EXPECT_EQ(picked["path"], home.path("big.iso"));
    EXPECT_EQ(picked["isFold"], false);
    EXPECT_EQ(picked["size"].toLongLong(), 3'000'000'000);
    EXPECT_EQ(picked["changed"], pellandrine::relativeAge(download->modified, fakes.clock().now()));

    EXPECT_EQ(picked["canShow"], true);

    // Neither the fold node nor a path with a name that had to be mended can be shown: the
    // latter may name another file.
    using Kind = pellandrine::DiskItem::Kind;
    const auto fold = std::make_shared<pellandrine::DiskItem>(home.home(), Kind::smallItems, 10, 3, QDateTime(),
                                                              std::nullopt, std::vector<pellandrine::DiskItemPtr>{});
    doctor->pick(fold);
    EXPECT_EQ(doctor->property("picked").toMap()["isFold"], true);
    EXPECT_EQ(doctor->property("picked").toMap()["canShow"], false);
    const auto mended = std::make_shared<pellandrine::DiskItem>(home.home() + "/caf\uFFFD", Kind::file, 10, 1, QDateTime(),
                                                                std::nullopt, std::vector<pellandrine::DiskItemPtr>{}, false);
    doctor->pick(mended);
    EXPECT_EQ(doctor->property("picked").toMap()["canShow"], false);

    // The path goes as it is, however long, also when the item is gone by now; an empty one does
    // not reach the file manager.
    const QString longPath = home.home() + "/" + QString(4000, QLatin1Char('d')) + "/gone.bin";
    QMetaObject::invokeMethod(doctor.get(), "reveal", Q_ARG(QString, longPath));
    QMetaObject::invokeMethod(doctor.get(), "reveal", Q_ARG(QString, home.path("big.iso")));
    QMetaObject::invokeMethod(doctor.get(), "reveal", Q_ARG(QString, QString()));
    EXPECT_EQ(reveal.revealed, (QStringList{longPath, home.path("big.iso")}));

    // Shown, nothing is said; where nothing could show it, a toast says so and where the file is;
    // an answer that comes after the model is gone is dropped.
    ASSERT_EQ(reveal.answers.size(), 2);
    reveal.answers[0](true);
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('\n').toStdString();
    reveal.answers[1](false);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].startsWith("Nothing can show big.iso | ")) << toasts[0].toStdString();
    EXPECT_TRUE(toasts[0].contains(home.home() + "; install a file manager")) << toasts[0].toStdString();
    QMetaObject::invokeMethod(doctor.get(), "reveal", Q_ARG(QString, home.path("big.iso")));
    doctor.reset();
    reveal.answers.last()(false);
    EXPECT_EQ(toasts.size(), 1);
}
