/*
 * Runs LibreTranslateEngine over real HTTP against a fake server on the local machine and checks
 * the language list, translations, wording of failures, time limit and pairing of overlapping
 * requests. The fixture stores the server's address in the user defaults the engine was built
 * with. A test first sets the server's handler, then calls a helper that starts a request and runs
 * the event loop until the callback has filled a local optional. Handlers returning no reply leave
 * the request open, which the timeout and pairing tests build on.
 */
#include "support/FakeUserDefaults.h"
#include "support/FakeWebServer.h"

#include "platform/linux/LibreTranslateEngine.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using Reply = FakeWebServer::Reply;

namespace {

// The engine is built from defaults, so defaults must stay declared before it. The address is
// stored only in the constructor body, when the engine already exists, so these tests rely on it
// being read later.
struct LibreTranslateEngineFixture : ::testing::Test {
    FakeWebServer server;
    FakeUserDefaults defaults;
    LibreTranslateEngine engine{defaults};
    QObject context;

    LibreTranslateEngineFixture() { defaults.setString("translationService", server.url().toString()); }

    TranslationEngine::Languages languages()
    {
        std::optional<TranslationEngine::Languages> answer;
        engine.supportedLanguages(&context, [&](TranslationEngine::Languages languages) { answer = std::move(languages); });
        // qWaitFor keeps processing events, without which no network reply could be delivered. A
        // missing answer is recorded here but doesn't stop the test, hence the placeholder
        // returned below.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        return answer.value_or(TranslationEngine::Languages{std::nullopt, "(no answer)", false});
    }

    TranslationEngine::Result translate(const QString& text)
    {
        std::optional<TranslationEngine::Result> answer;
        engine.translate(text, std::nullopt, "de", &context, [&](TranslationEngine::Result result) { answer = result; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        return answer.value_or(TranslationEngine::Failure{"(no answer)"});
    }
};

// A translation gives a null string, which equals none of the messages expected here, so an
// unexpected success fails the comparison.
QString failureOf(const TranslationEngine::Result& result)
{
    const auto* failure = std::get_if<TranslationEngine::Failure>(&result);
    return failure ? failure->description : QString();
}

TEST_F(LibreTranslateEngineFixture, LanguagesAndTheirFailures)
{
    server.setHandler([](const QString& target) -> std::optional<Reply> {
        if (target == "/languages")
            return Reply{200, R"([{"code":"en","name":"English"},{"code":"de","name":"German"}])"};
        return Reply{404, {}};
    });
    EXPECT_EQ(languages().codes, (QStringList{"en", "de"}));
    EXPECT_EQ(engine.location(), QStringLiteral("127.0.0.1:%1").arg(server.url().port()));

    // A service that answers badly is there: what went wrong is told in the words of every client.
    const struct {
        // The 500 reply carries its own error text, yet the general wording is expected; the 400
        // reply to a translation further down has its text passed on instead.
        Reply reply;
        const char* failure;
    } unusable[] = {
        {{200, "<html>starting</html>"}, "The translation service sent an answer that cannot be read."},
        {{200, {}}, "The translation service sent an answer that cannot be read."},
        {{404, {}}, "The translation service does not have what was asked for (HTTP 404)."},
        {{500, "{\"error\":\"down\"}"}, "The translation service had a server error (HTTP 500)."},
        {{503, {}}, "The translation service is not available for now (HTTP 503)."},
    };
    for (const auto& c : unusable) {
        server.setHandler([&c](const QString&) { return c.reply; });
        EXPECT_EQ(languages(), (TranslationEngine::Languages{std::nullopt, c.failure, false})) << c.failure;
    }

    // Nobody listening at the address: nothing answered, which the address may be to blame for.
    defaults.setString("translationService", "http://127.0.0.1:1");
    // The same engine must pick up the address just changed, with no rebuilding.
    const TranslationEngine::Languages none = languages();
    EXPECT_FALSE(none.codes.has_value());
    EXPECT_TRUE(none.unanswered);
    EXPECT_TRUE(none.failure.startsWith("The translation service cannot be reached")) << none.failure.toStdString();
}

TEST_F(LibreTranslateEngineFixture, TranslatePostsPlainTextAndReadsTheAnswer)
{
    server.setHandler([](const QString&) { return Reply{200, R"({"translatedText":"Guten Morgen"})"}; });
    EXPECT_EQ(std::get<QString>(translate("Good morning")), "Guten Morgen");
    ASSERT_EQ(server.requests(), QList<QString>{"/translate"});
    const QJsonObject body = QJsonDocument::fromJson(server.bodies().at(0)).object();
    // The absent source language goes out as "auto". Comparing whole objects also catches an extra
    // key.
    EXPECT_EQ(body, (QJsonObject{{"q", "Good morning"}, {"source", "auto"}, {"target", "de"}, {"format", "text"}}));

    // A number as translatedText is refused, not converted. The last body is valid JSON of 10 *
    // 1024 * 1024 + 21 = 10485781 bytes, so only its size can make it fail.
    const struct {
        Reply reply;
        const char* failure;
    } failures[] = {
        {{400, R"({"error":"de is not supported"})"}, "de is not supported"},
        {{200, R"({"translatedText":12})"}, "The translation service sent an answer that cannot be read."},
        {{200, "not json"}, "The translation service sent an answer that cannot be read."},
        {{200, "{\"translatedText\":\"" + QByteArray(10 * 1024 * 1024, 'a') + "\"}"},
         "The translation service sent an answer that is too large."},
    };
    for (const auto& test : failures) {
        server.setHandler([reply = test.reply](const QString&) { return reply; });
        EXPECT_EQ(failureOf(translate("Good morning")), QString::fromUtf8(test.failure)) << test.failure;
    }
}

TEST_F(LibreTranslateEngineFixture, ASilentServiceTimesOutAndAnswersFindTheirRequests)
{
    server.setHandler([](const QString&) { return std::nullopt; });
    // Far below the helper's 10 s wait, so the engine's own limit ends the request.
    engine.setTransferTimeout(std::chrono::milliseconds(300));
    EXPECT_EQ(failureOf(translate("hello")), "The translation service did not answer in time.");

    // A byte every 50 ms is never quiet for 300 ms: the deadline counts the whole request.
    server.setHandler([](const QString&) {
        // The body has 26 bytes, so sending it takes about 1.3 s: past the 300 ms limit, but soon
        // enough for "Hallo" to arrive and fail the test if only silence were timed.
        return Reply{200, R"({"translatedText":"Hallo"})", {}, std::nullopt, false, std::chrono::milliseconds(50)};
    });
    EXPECT_EQ(failureOf(translate("hello")), "The translation service did not answer in time.");
}

TEST_F(LibreTranslateEngineFixture, AnswersFindTheirRequests)
{
    server.setHandler([](const QString&) { return std::nullopt; });
    QStringList answers;
    engine.translate("one", std::nullopt, "de", &context, [&](auto result) { answers.append("one:" + std::get<QString>(result)); });
    engine.translate("two", std::nullopt, "de", &context, [&](auto result) { answers.append("two:" + std::get<QString>(result)); });
    // Both requests must be open together, or there would be no order to reverse.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.held().size() == 2; }, 5000));
    // Answered in the reverse order; each reaches the request it belongs to.
    const qsizetype second = QJsonDocument::fromJson(server.bodies().last()).object().value("q") == "two" ? 1 : 0;
    // The requests may arrive in either order, so the last body tells where "two" is held. If it
    // is at 0, "one" moves down to 0 once it is answered; if at 1, "one" is at 0 already.
    server.respond(second, {200, R"({"translatedText":"zwei"})"});
    server.respond(0, {200, R"({"translatedText":"eins"})"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 5000));
    // Sorting leaves only the pairing to be checked: swapped answers would read "one:zwei".
    answers.sort();
    EXPECT_EQ(answers, (QStringList{"one:eins", "two:zwei"}));
}

} // namespace
