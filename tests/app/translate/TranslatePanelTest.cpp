#include "support/FakeLanguageRecognizer.h"
#include "support/FakeScheduler.h"
#include "support/FakeTranslationEngine.h"
#include "support/FakeUserDefaults.h"

#include "platform/linux/Cld2LanguageRecognizer.h"
#include "translate/LanguageNames.h"
#include "translate/LiveTranslator.h"
#include "translate/TranslatePanel.h"
#include "translate/TranslateState.h"

#include <QtTest/QSignalSpy>

#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

struct TranslatePanelFixture : ::testing::Test {
    TranslateState state;
    FakeUserDefaults defaults;
    FakeTranslationEngine engine;
    FakeLanguageRecognizer recognizer;
    FakeScheduler scheduler;
    QStringList preferred;
    QStringList copied;
    int settingsOpened = 0;
    std::unique_ptr<TranslatePanel> panel = make(recognizer);

    std::unique_ptr<TranslatePanel> make(const LanguageRecognizer& languages)
    {
        return std::make_unique<TranslatePanel>(
            state,
            TranslatePanel::Services{defaults, engine, languages, scheduler, [this] { return preferred; },
                                     QStringLiteral("en_US"), [this] { ++settingsOpened; }},
            [this](const QString& text) { copied.append(text); });
    }

    // Types German text that the recogniser knows, and lets the translator answer it in French.
    void translateGermanToFrench()
    {
        recognizer.languages.insert("Guten Morgen", "de");
        defaults.setString("translate.target", "fr");
        state.setInput("Guten Morgen");
        scheduler.advance(450ms);
        ASSERT_EQ(engine.translations.size(), 1);
        engine.answer(0, QString("Bonjour"));
    }
};

TEST_F(TranslatePanelFixture, LanguagesInForce)
{
    const std::optional<QString> none;
    const struct {
        const char* input;
        std::optional<QString> detected;
        QStringList preferred;
        QString source;
        QString target;
        const char* effectiveTarget;
        bool same;
        const char* sourceTitle;
    } cases[] = {
        {"", none, {}, "auto", "", "en", false, "Detect language"},
        {" \n ", none, {"fr-CA", "en-US"}, "auto", "", "fr", false, "Detect language"},
        {"Bonjour", QString("fr"), {"fr-CA", "en-US"}, "auto", "", "en", false, "Detect · French"},
        {"Guten Tag", QString("de"), {"pt-BR"}, "auto", "", "pt", false, "Detect · German"},
        {"Hello", QString("en"), {"en-GB"}, "auto", "", "en", true, "Detect · English"},
        {"Hello", QString("en"), {"zh-TW"}, "auto", "", "zh-Hant", false, "Detect · English"},
        {"Hello", QString("en"), {"sr-Latn-RS"}, "auto", "", "sr-Latn", false, "Detect · English"},
        // The C and POSIX locales name no language: English, as with no list at all.
        {"Guten Tag", QString("de"), {"C"}, "auto", "", "en", false, "Detect · German"},
        {"", none, {"C.UTF-8", "POSIX"}, "auto", "", "en", false, "Detect language"},
        {"Hello", QString("en"), {"C", "fr-FR"}, "auto", "", "fr", false, "Detect · English"},
        // A stored target is used as it stands, never reduced.
        {"Hello", none, {"de"}, "en-GB", "en", "en", true, "English (United Kingdom)"},
        {"Bom dia", none, {"de"}, "auto", "pt-BR", "pt-BR", false, "Detect language"},
        // Text that cannot be a language identifier counts as no choice.
        {"Hello", QString("en"), {"de"}, "💥 DROP", "../../x", "de", false, "Detect · English"},
    };
    for (const auto& test : cases) {
        recognizer.languages.clear();
        if (test.detected)
            recognizer.languages.insert(QString::fromUtf8(test.input).trimmed(), *test.detected);
        preferred = test.preferred;
        defaults.setString("translate.source", test.source);
        defaults.setString("translate.target", test.target);
        state.setInput(QString::fromUtf8(test.input));
        SCOPED_TRACE(test.input);
        EXPECT_EQ(panel->target(), QString::fromUtf8(test.effectiveTarget));
        EXPECT_EQ(panel->isSameLanguage(), test.same);
        EXPECT_EQ(panel->sourceTitle(), QString::fromUtf8(test.sourceTitle));
        EXPECT_EQ(panel->result() == "same", test.same);
        EXPECT_EQ(panel->canSwap(), panel->effectiveSource().has_value());
    }
    defaults.setInteger("translate.source", 7);
    EXPECT_EQ(panel->source(), "auto");
}

TEST_F(TranslatePanelFixture, RecognitionRunsOncePerInput)
{
    recognizer.languages.insert("Hallo", "de");
    state.setInput("Hallo");
    const int afterTyping = recognizer.calls;
    for (int i = 0; i < 5; ++i) {
        (void)panel->sourceTitle();
        (void)panel->target();
        (void)panel->isSameLanguage();
        (void)panel->sameLanguageText();
    }
    EXPECT_EQ(recognizer.calls, afterTyping);
    EXPECT_LE(afterTyping, 1);
    state.setInput("Hallo ");
    EXPECT_EQ(recognizer.calls, afterTyping) << "the trimmed text is the same";
}

TEST_F(TranslatePanelFixture, SwapFollowsTheLanguages)
{
    // Nothing to swap from while detection finds nothing.
    panel->swap();
    EXPECT_FALSE(defaults.contains("translate.target"));

    translateGermanToFrench();
    panel->swap();
    EXPECT_EQ(defaults.string("translate.target"), "de");
    EXPECT_EQ(panel->source(), "auto");
    EXPECT_EQ(state.input(), "Bonjour");

    defaults.setString("translate.source", "it");
    defaults.setString("translate.target", "es");
    panel->swap();
    EXPECT_EQ(defaults.string("translate.source"), "es");
    EXPECT_EQ(defaults.string("translate.target"), "it");
}

TEST_F(TranslatePanelFixture, TakingOverTheHandedInText)
{
    state.setInput("typed");
    state.setText(std::nullopt);
    panel->takeOver();
    EXPECT_EQ(state.input(), "typed") << "an image clip leaves the input";
    state.setText(QString(" \n "));
    panel->takeOver();
    EXPECT_EQ(state.input(), "typed");
    state.setText(QString("  Hallo Welt\n"));
    panel->takeOver();
    EXPECT_EQ(state.input(), "Hallo Welt");
    state.setInput("Hallo Welt, edited");
    panel->takeOver();
    EXPECT_EQ(state.input(), "Hallo Welt") << "each showing puts the clip back";
    EXPECT_EQ(engine.languageCalls, 4) << "each showing asks whether the service is there";

    // A huge clip or paste is cut to a prefix, never between the halves of a character; leading
    // space does not count against it.
    const qsizetype limit = TranslatePanel::maxInputLength;
    const QString emoji = QString::fromUtf8("👍");
    const struct {
        const char* name;
        QString text;
        QString input;
    } bounded[] = {
        {"10 MB", QString(10 * 1024 * 1024, u'a'), QString(limit, u'a')},
        {"exactly the limit", QString(limit, u'b'), QString(limit, u'b')},
        {"a pair across the limit", QString(limit - 1, u'c') + emoji, QString(limit - 1, u'c')},
        {"leading space", QString(20, u' ') + QString(limit + 5, u'd'), QString(limit, u'd')},
    };
    for (const auto& c : bounded) {
        state.setText(c.text);
        panel->takeOver();
        EXPECT_EQ(state.input(), c.input) << c.name;
    }
}

TEST_F(TranslatePanelFixture, ANewClipDoesNotShowTheLastClipsResult)
{
    // A clip the service failed on, then one it translated: each is left showing when the panel
    // closes, and the next clip's showing starts without it.
    const struct {
        const char* name;
        TranslationEngine::Result answer;
        const char* shown;
    } cases[] = {
        {"failure", TranslationEngine::Failure{"The translation service did not answer in time."}, "failure"},
        {"translation", QString("Bonjour"), "translation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.setText(QString("Guten Morgen"));
        panel->takeOver();
        scheduler.advance(450ms);
        ASSERT_FALSE(engine.translations.isEmpty());
        engine.answer(engine.translations.size() - 1, c.answer);
        ASSERT_EQ(panel->result(), c.shown);
        panel->panelClosed();

        state.setText(QString("Gute Nacht"));
        panel->takeOver();
        EXPECT_EQ(state.input(), "Gute Nacht");
        EXPECT_EQ(panel->result(), "idle");
        EXPECT_FALSE(panel->canCopy());
        scheduler.advance(450ms);
        EXPECT_EQ(engine.translations.last().text, "Gute Nacht");
        EXPECT_EQ(panel->result(), "translating");
        engine.answer(engine.translations.size() - 1, QString("Bonne nuit"));
        EXPECT_EQ(panel->result(), "translation");

        // The same clip shown again keeps what it has, and asks the service nothing more.
        panel->panelClosed();
        const int calls = engine.translateCalls;
        panel->takeOver();
        scheduler.advance(1s);
        EXPECT_EQ(*state.translation(), "Bonne nuit");
        EXPECT_EQ(engine.translateCalls, calls);
        state.setText(std::nullopt);
        state.setInput(QString());
        panel->clear();
    }
}

TEST_F(TranslatePanelFixture, CountsAndClear)
{
    const struct {
        const char* input;
        int count;
    } counts[] = {{"", 0}, {"   ", 0}, {" ab ", 2}, {"👍🏽🇩🇪", 2}, {"e\u0301", 1}, {"日本語", 3}};
    for (const auto& test : counts) {
        state.setInput(QString::fromUtf8(test.input));
        EXPECT_EQ(panel->characterCount(), test.count) << test.input;
    }
    QString lone;
    lone.append(QChar(0xD800));
    lone.append("ab");
    state.setInput(lone);
    EXPECT_EQ(panel->characterCount(), 3);

    translateGermanToFrench();
    state.setFailure(QString("old"));
    panel->clear();
    EXPECT_EQ(state.input(), "");
    EXPECT_EQ(state.translation(), std::nullopt);
    EXPECT_EQ(state.failure(), std::nullopt);
    EXPECT_FALSE(state.isTranslating());
}

TEST_F(TranslatePanelFixture, CopyOnlyWhatIsShown)
{
    EXPECT_FALSE(panel->replaceClipboard());
    translateGermanToFrench();
    EXPECT_EQ(panel->result(), "translation");
    ASSERT_TRUE(panel->canCopy());
    panel->copy();
    EXPECT_TRUE(panel->replaceClipboard());
    EXPECT_EQ(copied, (QStringList{"Bonjour", "Bonjour"}));

    // The input deleted: the translation is no longer shown and cannot be copied.
    state.setInput("");
    EXPECT_EQ(panel->result(), "idle");
    EXPECT_FALSE(panel->canCopy());
    EXPECT_FALSE(panel->replaceClipboard());
    EXPECT_EQ(copied.size(), 2);
}

// What the panel says of the service follows what it answered: only when nothing answers at all is
// the address to blame and Settings offered; a service that answered badly is named with what went
// wrong, in the one wording, and the text being typed stays where it is either way.
TEST_F(TranslatePanelFixture, TheServiceIsToldAsItAnswered)
{
    const struct {
        const char* name;
        QString failure;
        bool unanswered;
        const char* notice;
    } cases[] = {
        {"nothing listens", "The translation service cannot be reached: Connection refused", true,
         "The translation service cannot be reached: Connection refused. Nothing answers at 127.0.0.1:5000: set the "
         "service's address in Settings, on the Buddy tab."},
        {"a server error", "The translation service had a server error (HTTP 500).", false,
         "The translation service had a server error (HTTP 500)."},
        {"not found", "The translation service does not have what was asked for (HTTP 404).", false,
         "The translation service does not have what was asked for (HTTP 404)."},
        {"an empty answer", "The translation service sent an answer that cannot be read.", false,
         "The translation service sent an answer that cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy available(panel.get(), &TranslatePanel::isAvailableChanged);
        state.setInput("Guten Mor");
        panel->takeOver();
        engine.answerLanguages(c.failure, c.unanswered);
        EXPECT_EQ(panel->isAvailable(), !c.unanswered);
        EXPECT_EQ(panel->serviceNotice(), QString::fromUtf8(c.notice));
        EXPECT_EQ(state.input(), "Guten Mor") << "the text typed stays";
        // The same failure of the translation itself is said once, in the result area.
        engine.translations.clear();
        state.setFailure(c.failure);
        EXPECT_EQ(panel->serviceNotice(),
                  c.unanswered ? "Nothing answers at 127.0.0.1:5000: set the service's address in Settings, on the Buddy tab."
                               : "");
        // Asked again while it shows, it answers: nothing is left to say.
        scheduler.advance(TranslatePanel::recheckInterval);
        engine.answerLanguages(QStringList{"en"});
        EXPECT_TRUE(panel->isAvailable());
        EXPECT_EQ(panel->serviceNotice(), "");
        EXPECT_EQ(available.size(), c.unanswered ? 2 : 0);
        panel->panelClosed();
        panel->clear();
        engine.translations.clear();
    }
    panel->openSettings();
    EXPECT_EQ(settingsOpened, 1);
}

// A failure is not kept once the service answers: the clip is translated again when the panel
// shows again, when "Try Again" is pressed, when the service's address changes and when the
// service comes back, while the panel shows.
TEST_F(TranslatePanelFixture, AFailureIsNotKeptOnceTheServiceAnswers)
{
    const TranslationEngine::Failure refused{"The translation service cannot be reached: Connection refused"};
    const struct {
        const char* name;
        std::function<void()> recover;
    } routes[] = {
        {"shown again", [this] {
             panel->panelClosed();
             panel->takeOver();
         }},
        {"Try Again", [this] { panel->retry(); }},
        {"a new address", [this] {
             defaults.setString("translationService", "http://127.0.0.1:5001");
             scheduler.advance(450ms);
         }},
        {"the service back", [this] {
             // Not yet: asked again after a while, and again, until it answers.
             scheduler.advance(TranslatePanel::recheckInterval);
             engine.answerLanguages(std::nullopt);
             EXPECT_EQ(panel->result(), "failure");
             scheduler.advance(TranslatePanel::recheckInterval);
             engine.answerLanguages(QStringList{"en", "de", "fr"});
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        recognizer.languages.insert("Guten Morgen", "de");
        state.setText(QString("Guten Morgen"));
        panel->takeOver();
        engine.answerLanguages(std::nullopt);
        scheduler.advance(450ms);
        ASSERT_FALSE(engine.translations.isEmpty());
        engine.answer(engine.translations.size() - 1, refused);
        // The failure itself asks whether the service is there.
        engine.answerLanguages(std::nullopt);
        ASSERT_EQ(panel->result(), "failure");
        EXPECT_FALSE(panel->isAvailable());

        const int before = engine.translateCalls;
        route.recover();
        engine.answerLanguages(QStringList{"en", "de", "fr"});
        ASSERT_EQ(engine.translateCalls, before + 1);
        EXPECT_EQ(engine.translations.last().text, "Guten Morgen");
        EXPECT_EQ(panel->result(), "translating") << "the old failure is gone at once";
        engine.answer(engine.translations.size() - 1, QString("Good morning"));
        EXPECT_EQ(panel->result(), "translation");
        EXPECT_TRUE(panel->isAvailable());
        scheduler.advance(30s);
        EXPECT_EQ(engine.translateCalls, before + 1) << "sent once";

        panel->panelClosed();
        state.setText(std::nullopt);
        panel->clear();
        engine.translations.clear();
    }
}

// A service that answers but fails the translation is not asked it again and again: only the
// user's "Try Again" or the next showing sends it; while the panel is closed nothing is asked.
TEST_F(TranslatePanelFixture, ABrokenServiceIsNotAskedAgainByItself)
{
    state.setText(QString("Guten Morgen"));
    panel->takeOver();
    engine.answerLanguages(QStringList{"en", "de"});
    scheduler.advance(450ms);
    engine.answer(0, TranslationEngine::Failure{"The translation service gave an answer that cannot be read."});
    engine.answerLanguages(QStringList{"en", "de"});
    const int translations = engine.translateCalls;
    const int languages = engine.languageCalls;
    scheduler.advance(60s);
    EXPECT_EQ(engine.translateCalls, translations);
    EXPECT_EQ(engine.languageCalls, languages);

    // Gone while closed: nothing is asked until the panel shows again.
    panel->panelClosed();
    defaults.setString("translationService", "http://127.0.0.1:5001");
    scheduler.advance(60s);
    EXPECT_EQ(engine.translateCalls, translations);
    EXPECT_EQ(engine.languageCalls, languages);
}

TEST_F(TranslatePanelFixture, MenuLanguages)
{
    panel->loadLanguages();
    QStringList thousand;
    for (int i = 0; i < 1000; ++i)
        thousand.append(QStringLiteral("q%1").arg(i));
    engine.answerLanguages(QStringList{"zh-Hans", "de", "zh", "zt", "de-DE", "en", "!!", "", "pt-BR", "zh-Hant"}
                           + thousand);
    QStringList identifiers;
    for (const QVariant& language : panel->languages())
        identifiers.append(language.toMap().value("identifier").toString());
    EXPECT_EQ(identifiers.mid(0, 5), (QStringList{"zh", "zh-Hant", "en", "de", "pt"}));
    EXPECT_EQ(identifiers.size(), 6) << "and zt, which has no name; q0... are no identifiers";
    EXPECT_EQ(panel->languages().at(0).toMap().value("name"), "Chinese");
    EXPECT_EQ(panel->languages().at(1).toMap().value("name"), "Chinese (Traditional)");

    // Code-point order: an accented capital after every unaccented one.
    EXPECT_EQ(LanguageNames::menuLanguages({"en", "zu", "de"}, "tr_TR"), (QStringList{"de", "zu", "en"}))
        << "Almanca, Zuluca, then İngilizce";
    EXPECT_EQ(LanguageNames::displayName("qq", "en_US"), "qq");
    EXPECT_EQ(LanguageNames::displayName("de", "de_DE"), "Deutsch");
}

TEST_F(TranslatePanelFixture, RecognitionWithCld2)
{
    Cld2LanguageRecognizer cld2;
    auto real = make(cld2);
    const struct {
        const char* text;
        const char* language; // "" for none
    } cases[] = {
        {"Ich habe heute Morgen einen langen Spaziergang durch den Park gemacht.", "de"},
        {"Le chat dort tranquillement sur le canapé pendant que la pluie tombe.", "fr"},
        {"", ""},
        {"😀😀😀", ""},
        {"12345 67890", ""},
    };
    for (const auto& test : cases) {
        state.setInput(QString::fromUtf8(test.text));
        EXPECT_EQ(real->detectedLanguage().value_or(""), QString::fromUtf8(test.language)) << test.text;
    }
    state.setInput(QString(1024 * 1024, QChar('a')) + QChar(0xDC00));
    EXPECT_FALSE(real->detectedLanguage().has_value());
}

} // namespace
