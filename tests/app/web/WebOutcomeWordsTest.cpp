/*
 * Runs clients of web services against local fake servers and compares the text each one shows
 * with the wording WebAttempt gives for the same outcome. One table holds the clients, each with a
 * way to start its request and a way to word the expected text; another holds the outcomes, each
 * pairing a server reply with the attempt it should count as. The test crosses the two tables.
 * Starting a client returns a function that is polled while the event loop runs, and that gives
 * nothing until the request has ended.
 */
#include "support/FakeClock.h"
#include "support/FakePaths.h"
#include "support/FakeScheduler.h"
#include "support/FakeSystemLog.h"
#include "support/FakeTlsServer.h"
#include "support/FakeUserDefaults.h"
#include "support/FakeWeatherServices.h"
#include "support/FakeWebServer.h"
#include "support/TempHome.h"
#include "support/TestSigningKey.h"

#include "platform/linux/LibreTranslateEngine.h"
#include "platform/linux/OpenAICompatibleModel.h"
#include "system/HackerNewsModel.h"
#include "tools/CurrencyModel.h"
#include "updates/Updater.h"
#include "weather/WeatherModel.h"

#include <PellandrineCore/web/WebOutcome.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;
using pellandrine::WebAttempt;
using pellandrine::WebOutcome;
using Reply = FakeWebServer::Reply;

// Named after the file: the tests of an area are compiled in batches.
namespace web_outcome_words_test {

// Members are built in the order declared, and some depend on earlier ones: paths takes home and
// scheduler takes the address of clock, so those must stay above them. The clients keep working
// with these objects after start returns, so a Clients has to outlive whatever start gave back.
struct Clients {
    TempHome home;
    FakePaths paths{home};
    FakeUserDefaults defaults;
    FakeClock clock;
    FakeScheduler scheduler{&clock};
    FakeSystemLog log;
    QThreadPool pool;
    QTemporaryDir folder;
    TestSigningKey key;
    QObject context;
};

// What one client shows of its request to `server`: nothing while it goes on.
using Shown = std::function<std::optional<QString>()>;

// Both members are plain function pointers, so the lambdas in the table cannot capture anything;
// what they need has to come in through their parameters.
struct Client {
    const char* name;
    Shown (*start)(Clients&, const QUrl& server);
    // What the user reads for `attempt` where this client shows it: a sentence about its service,
    // or a tile's few words.
    QString (*expected)(const WebAttempt& attempt, const QUrl& server);
};

// A success turns into a placeholder that differs from the expected wording, so a client that
// accepts a bad reply fails the comparison instead of passing unnoticed.
QString webOutcomeFailureOf(const std::variant<LanguageModel::Reply, LanguageModel::Failure>& result)
{
    const auto* failure = std::get_if<LanguageModel::Failure>(&result);
    return failure ? failure->description : QStringLiteral("(an answer)");
}

// Each start function hands its model or engine to the returned closure through a shared pointer.
// That closure is what keeps the object, and with it the running request, alive once start has
// returned.
const Client kWebOutcomeClients[] = {
    {"Ask Buddy",
     [](Clients& c, const QUrl& server) {
         c.defaults.setString("assistantEndpoint", server.toString() + "/v1");
         auto model = std::make_shared<OpenAICompatibleModel>(c.defaults);
         // The optional is shared between the callback, which fills it later, and the polling
         // closure. While it is empty the request counts as still going on.
         auto answer = std::make_shared<std::optional<QString>>();
         model->complete({{pellandrine::ChatMessage::Role::user, "hi", {}, {}}}, {}, &c.context,
                         [answer](LanguageModel::Result result) { *answer = webOutcomeFailureOf(result); });
         return Shown([model, answer] { return *answer; });
     },
     [](const WebAttempt& attempt, const QUrl&) { return attempt.sentence("The language model"); }},
    {"Ask Buddy's model list",
     [](Clients& c, const QUrl& server) {
         c.defaults.setString("assistantEndpoint", server.toString() + "/v1");
         auto model = std::make_shared<OpenAICompatibleModel>(c.defaults);
         auto answer = std::make_shared<std::optional<QString>>();
         model->checkAvailability(&c.context, [answer](LanguageModel::Availability availability) {
             *answer = availability.problem;
         });
         return Shown([model, answer] { return *answer; });
     },
     [](const WebAttempt& attempt, const QUrl& server) {
         // This client names the address in its sentence, so the expected text takes the port from
         // the server of the current round.
         return attempt.sentence(QStringLiteral("The language model at 127.0.0.1:%1").arg(server.port()));
     }},
    {"translate",
     [](Clients& c, const QUrl& server) {
         c.defaults.setString("translationService", server.toString());
         auto engine = std::make_shared<LibreTranslateEngine>(c.defaults);
         auto answer = std::make_shared<std::optional<QString>>();
         engine->translate("Hallo", std::nullopt, "en", &c.context, [answer](TranslationEngine::Result result) {
             const auto* failure = std::get_if<TranslationEngine::Failure>(&result);
             *answer = failure ? failure->description : QStringLiteral("(a translation)");
         });
         return Shown([engine, answer] { return *answer; });
     },
     [](const WebAttempt& attempt, const QUrl&) { return attempt.sentence("The translation service"); }},
    {"feeds tile",
     [](Clients& c, const QUrl& server) {
         c.defaults.setString("hackerNewsService", server.toString());
         auto model = std::make_shared<HackerNewsModel>(HackerNewsModel::Services{c.paths, c.defaults, c.clock, c.scheduler, c.log, c.pool});
         // The spy is attached before refresh, so even a signal sent during that call would be
         // counted. The problem text is read only after the signal, since an earlier read could
         // not tell a running refresh from a finished one.
         auto finished = std::make_shared<QSignalSpy>(model.get(), &HackerNewsModel::refreshFinished);
         model->refresh();
         return Shown([model, finished]() -> std::optional<QString> {
             if (finished->isEmpty())
                 return std::nullopt;
             return model->problem();
         });
     },
     [](const WebAttempt& attempt, const QUrl&) { return attempt.label(); }},
    {"rates tile",
     [](Clients& c, const QUrl& server) {
         c.defaults.setString("currencyService", server.toString());
         auto model = std::make_shared<CurrencyModel>(CurrencyModel::Services{c.paths, c.defaults, c.clock, c.scheduler, c.log, c.pool});
         auto finished = std::make_shared<QSignalSpy>(model.get(), &CurrencyModel::refreshFinished);
         model->refresh();
         return Shown([model, finished]() -> std::optional<QString> {
             if (finished->isEmpty())
                 return std::nullopt;
             return model->problem();
         });
     },
     [](const WebAttempt& attempt, const QUrl&) { return attempt.label(); }},
    {"weather tile",
     [](Clients& c, const QUrl& server) {
         // The addresses must be set before the model is built, because building it is all this
         // entry does to start a transfer.
         pointWeatherServices(c.defaults, server);
         auto model = std::make_shared<WeatherModel>(c.defaults, c.clock, c.scheduler, "weatherPlace",
                                                     WeatherModel::london());
         auto ended = std::make_shared<QSignalSpy>(model.get(), &WeatherModel::transferEnded);
         return Shown([model, ended]() -> std::optional<QString> {
             if (ended->isEmpty())
                 return std::nullopt;
             return model->offlineLabel();
         });
     },
     [](const WebAttempt& attempt, const QUrl&) { return attempt.label(); }},
    {"weather search",
     [](Clients& c, const QUrl& server) {
         pointWeatherServices(c.defaults, server);
         auto model = std::make_shared<WeatherModel>(c.defaults, c.clock, c.scheduler, "weatherPlace",
                                                     WeatherModel::london());
         auto ended = std::make_shared<QSignalSpy>(model.get(), &WeatherModel::transferEnded);
         model->search("Paris");
         return Shown([model, ended]() -> std::optional<QString> {
             // Building the model already starts one transfer, as the weather tile entry shows,
             // and the search adds another. With a single signal the search could still be
             // running, so its failure text is read only after two.
             if (ended->size() < 2)
                 return std::nullopt;
             return model->searchFailure();
         });
     },
     [](const WebAttempt& attempt, const QUrl&) { return attempt.sentence("The weather service"); }},
    {"air quality tile",
     [](Clients& c, const QUrl& server) {
         pointWeatherServices(c.defaults, server);
         auto model = std::make_shared<WeatherModel>(c.defaults, c.clock, c.scheduler, "weatherPlace",
                                                     WeatherModel::london());
         auto ended = std::make_shared<QSignalSpy>(model.get(), &WeatherModel::transferEnded);
         model->fetchAirQuality();
         return Shown([model, ended]() -> std::optional<QString> {
             // Again two transfers, the one from construction and the air quality request, must
             // both have ended before the problem is read.
             if (ended->size() < 2)
                 return std::nullopt;
             return model->airQualityProblem();
         });
     },
     [](const WebAttempt& attempt, const QUrl&) { return attempt.label(); }},
    {"updates",
     [](Clients& c, const QUrl& server) {
         c.defaults.setString(Updater::feedKey, server.toString() + "/appcast.xml");
         // The key lambda holds a reference to the Clients object, so the updater must be gone
         // before that object is.
         auto updater = std::make_shared<Updater>(Updater::Services{
             c.defaults, c.clock, c.scheduler, c.log, "1.0", c.folder.filePath("bin/quorvelle"),
             c.folder.filePath("updates"), [&c] { return c.key.publicKey(); },
             [](const QString&) -> std::optional<QString> { return std::nullopt; }, [] {}, 20s});
         updater->checkForUpdates();
         return Shown([updater]() -> std::optional<QString> {
             // Idle counts as unfinished along with checking, so the message is read only once the
             // check has reached some other status.
             if (updater->status() == Updater::Status::checking || updater->status() == Updater::Status::idle)
                 return std::nullopt;
             return updater->message();
         });
     },
     [](const WebAttempt& attempt, const QUrl&) { return attempt.sentence("The update site"); }},
};

// Every outcome of a request, from a server error to an answer no client can read, reads the same
// in every client that shows it: the one wording of the core, in a sentence where there is room
// and in a tile's few words where there is not. None of these is a redirect to another address
// but the one that names it, and a certificate that is refused is told as such, not as no network.
TEST(WebOutcomeWordsTest, EveryClientWordsEachOutcomeAlike)
{
    // The number in an attempt is the HTTP status, and 0 stands where no status arrived, as with a
    // dropped connection or a refused certificate. A 302 appears twice: without a Location it is a
    // complete answer, while one pointing to an ftp address is a refused redirect.
    const struct {
        const char* name;
        Reply reply;
        WebAttempt attempt;
        // Served over TLS with a certificate no client trusts.
        bool untrusted = false;
    } outcomes[] = {
        {"a server error", {500, "boom"}, {WebOutcome::complete, 500, {}}},
        {"unavailable for now", {503, "loading model"}, {WebOutcome::complete, 503, {}}},
        {"not found", {404, "not here"}, {WebOutcome::complete, 404, {}}},
        {"unauthorised", {401, {}}, {WebOutcome::complete, 401, {}}},
        {"forbidden", {403, {}}, {WebOutcome::complete, 403, {}}},
        {"asked too often", {429, {}}, {WebOutcome::complete, 429, {}}},
        {"not modified", {304, {}}, {WebOutcome::complete, 304, {}}},
        {"a redirect that names no address", {302, {}}, {WebOutcome::complete, 302, {}}},
        {"a redirect that is not followed", {302, {}, "Location: ftp://elsewhere.example/\r\n"},
         {WebOutcome::redirectRefused, 302, {}}},
        {"an answer no client reads", {200, "<html>gateway</html>"}, {WebOutcome::unreadable, 200, {}}},
        {"an empty answer", {200, {}}, {WebOutcome::unreadable, 200, {}}},
        {"a close without an answer", Reply::unanswered(), {WebOutcome::brokenOff, 0, {}}},
        {"a certificate signed by itself", {200, "{}"}, {WebOutcome::certificateRefused, 0, {}}, true},
    };
    for (const auto& outcome : outcomes) {
        for (const Client& client : kWebOutcomeClients) {
            SCOPED_TRACE(testing::Message() << client.name << ", " << outcome.name);
            FakeWebServer server;
            // The path is ignored, so every request of a client gets the same reply, including the
            // forecast that runs beside a search.
            server.setHandler([&](const QString&) { return std::optional<Reply>(outcome.reply); });
            FakeTlsServer untrusted;
            const QUrl address = outcome.untrusted ? untrusted.url() : server.url();
            // Declared after the servers and before shown. Destruction runs in reverse, so the
            // closure lets go of its model first, then the fakes the model refers to go, and the
            // servers last.
            Clients clients;
            const Shown shown = client.start(clients, address);
            // Waiting also runs the event loop that delivers the replies. A client that shows
            // nothing within ten seconds ends the whole test here, so the remaining pairs are not
            // tried.
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown().has_value(); }, 10000));
            const QString expected = client.expected(outcome.attempt, address);
            // An empty expected text would match a client that shows an empty string, so the
            // comparison below would prove nothing.
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(shown().value_or(QString()), expected);
            if (outcome.untrusted) {
                // The wording alone does not show that the client got as far as TLS with this
                // server; the handshake count does.
                EXPECT_GE(untrusted.handshakes(), 1);
            }
        }
    }
}

} // namespace web_outcome_words_test
