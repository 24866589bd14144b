#include "support/FakeScheduler.h"
#include "support/FakeTranslationEngine.h"

#include "translate/LiveTranslator.h"
#include "translate/TranslateState.h"

#include <QtTest/QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// A translator with its state, engine and time; a table's case makes one of its own.
struct LiveTranslatorParts {
    TranslateState state;
    FakeTranslationEngine engine;
    FakeScheduler scheduler;
    LiveTranslator translator{state, engine, scheduler};

    // The input typed and the request the panel then hands over.
    void type(const QString& text, const QString& target = "de", std::optional<QString> source = std::nullopt,
              bool active = true)
    {
        state.setInput(text);
        translator.setRequest({text, source, target, active});
    }
};

struct LiveTranslatorFixture : ::testing::Test, LiveTranslatorParts {};

TEST_F(LiveTranslatorFixture, OneRequestAfterTheInputHasBeenStill)
{
    for (const char* text : {"H", "He", "Hel", "Hello"}) {
        type(text);
        scheduler.advance(300ms);
    }
    EXPECT_EQ(engine.translateCalls, 0);
    scheduler.advance(150ms);
    ASSERT_EQ(engine.translations.size(), 1);
    EXPECT_EQ(engine.translations.at(0).text, "Hello");
    EXPECT_EQ(engine.translations.at(0).source, std::nullopt);
    EXPECT_TRUE(state.isTranslating());
    engine.answer(0, QString("Hallo"));
    EXPECT_EQ(state.translation(), QString("Hallo"));
    EXPECT_FALSE(state.isTranslating());

    // A trailing space is a new request: the same trimmed text is sent again.
    type("Hello ");
    scheduler.advance(450ms);
    ASSERT_EQ(engine.translations.size(), 1);
    EXPECT_EQ(engine.translations.at(0).text, "Hello");
}

TEST_F(LiveTranslatorFixture, NothingStartsWhenInactiveOrBlank)
{
    state.setTranslation(QString("Bonjour"));
    type("Hello", "en", QString("en"), false);
    scheduler.advance(1s);
    type(" \n ");
    scheduler.advance(1s);
    EXPECT_EQ(engine.translateCalls, 0);
    EXPECT_EQ(state.translation(), QString("Bonjour"));
    EXPECT_FALSE(state.isTranslating());
}

TEST_F(LiveTranslatorFixture, FailureClearsTranslationAndTheNextSuccessClearsFailure)
{
    type("Hello");
    scheduler.advance(450ms);
    engine.answer(0, QString("Hallo"));
    type("Hello there");
    scheduler.advance(450ms);
    engine.answer(0, TranslationEngine::Failure{"de is not supported"});
    EXPECT_EQ(state.translation(), std::nullopt);
    EXPECT_EQ(state.failure(), QString("de is not supported"));
    EXPECT_FALSE(state.isTranslating());

    type("Hello you");
    scheduler.advance(450ms);
    EXPECT_EQ(state.failure(), std::nullopt) << "cleared when the translation starts";
    engine.answer(0, QString("Hallo du"));
    EXPECT_EQ(state.translation(), QString("Hallo du"));
}

TEST_F(LiveTranslatorFixture, AnAnswerForAnotherLanguagePairNeverLands)
{
    type("Good morning", "fr");
    scheduler.advance(450ms);
    type("Good morning", "de");
    scheduler.advance(450ms);
    ASSERT_EQ(engine.translations.size(), 2);
    // The German answer first, then the late French one: the French one must not replace it.
    engine.answer(1, QString("Guten Morgen"));
    engine.answer(0, QString("Bonjour"));
    EXPECT_EQ(state.translation(), QString("Guten Morgen"));
    EXPECT_FALSE(state.isTranslating());

    // Same with a change of source language only.
    type("Gift", "en", QString("de"));
    scheduler.advance(450ms);
    type("Gift", "en", QString("sv"));
    scheduler.advance(450ms);
    engine.answer(1, QString("gift (present)"));
    engine.answer(0, QString("poison"));
    EXPECT_EQ(state.translation(), QString("gift (present)"));
}

TEST_F(LiveTranslatorFixture, ADroppedAnswerEndsTheProgressUnlessANewerOneIsOnItsWay)
{
    type("Hello");
    scheduler.advance(450ms);
    type("Hello world");
    scheduler.advance(450ms);
    ASSERT_EQ(engine.translations.size(), 2);
    engine.answer(0, QString("Hallo"));
    EXPECT_TRUE(state.isTranslating()) << "the newer request is still on its way";
    EXPECT_EQ(state.translation(), std::nullopt);

    // The input emptied by typing while the translation runs: its answer is dropped and nothing
    // is left running, so no progress may stay on screen.
    type("");
    scheduler.advance(1s);
    engine.answer(0, QString("Hallo Welt"));
    EXPECT_FALSE(state.isTranslating());
    EXPECT_EQ(state.translation(), std::nullopt);
}

// Closing the panel ends the translation on its way (its request goes with its context) and the
// quiet period still running; the request stays, and a retry sends it again at once.
TEST_F(LiveTranslatorFixture, CancellingEndsTheTranslationOnItsWayAndTheQuietPeriod)
{
    type("Hello");
    scheduler.advance(450ms);
    ASSERT_EQ(engine.translations.size(), 1);
    type("Hello world");
    EXPECT_TRUE(state.isTranslating());

    translator.cancel();
    EXPECT_FALSE(state.isTranslating());
    EXPECT_FALSE(engine.translations.at(0).context) << "the request still has a caller";
    scheduler.advance(1s);
    EXPECT_EQ(engine.translateCalls, 1);

    translator.retry();
    ASSERT_EQ(engine.translateCalls, 2);
    EXPECT_EQ(engine.translations.last().text, "Hello world");
    engine.answer(engine.translations.size() - 1, QString("Hallo Welt"));
    EXPECT_EQ(state.translation(), QString("Hallo Welt"));
    EXPECT_FALSE(state.isTranslating());
}

// A retry asks again for what the state does not show translated, and for nothing else: a failure
// is sent again, a translation shown, one on its way or one still in its quiet period is not.
TEST_F(LiveTranslatorFixture, RetrySendsOnlyWhatIsNotTranslated)
{
    const struct {
        const char* name;
        std::function<void(LiveTranslatorParts&)> before;
        int sent;
    } cases[] = {
        {"failed", [](LiveTranslatorParts& f) {
             f.scheduler.advance(450ms);
             f.engine.answer(0, TranslationEngine::Failure{"The translation service cannot be reached: Connection refused"});
         }, 1},
        {"translated", [](LiveTranslatorParts& f) {
             f.scheduler.advance(450ms);
             f.engine.answer(0, QString("Hallo"));
         }, 0},
        {"translation cleared since", [](LiveTranslatorParts& f) {
             f.scheduler.advance(450ms);
             f.engine.answer(0, QString("Hallo"));
             f.state.setTranslation(std::nullopt);
         }, 1},
        {"on its way", [](LiveTranslatorParts& f) { f.scheduler.advance(450ms); }, 0},
        {"in its quiet period", [](LiveTranslatorParts&) {}, 0},
        {"blank", [](LiveTranslatorParts& f) { f.type(" "); }, 0},
        {"same language", [](LiveTranslatorParts& f) { f.type("Hello", "en", QString("en"), false); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveTranslatorParts f;
        f.type("Hello");
        c.before(f);
        const int before = f.engine.translateCalls;
        const qsizetype held = f.engine.translations.size();
        f.translator.retry();
        f.translator.retry();
        EXPECT_EQ(f.engine.translateCalls - before, c.sent);
        if (c.sent == 0)
            continue;
        EXPECT_EQ(f.state.failure(), std::nullopt) << "the failure goes as the text is sent";
        EXPECT_TRUE(f.state.isTranslating());
        ASSERT_EQ(f.engine.translations.size(), held + 1);
        f.engine.answer(held, QString("Hallo"));
        EXPECT_EQ(f.state.translation(), QString("Hallo"));
        // The quiet period that a retry overtook sends nothing more.
        f.scheduler.advance(1s);
        EXPECT_EQ(f.engine.translateCalls - before, 1);
    }
}

} // namespace
