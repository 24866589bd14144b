#include "support/FakeClock.h"
#include "support/FakePaths.h"
#include "support/FakeScheduler.h"
#include "support/FakeStreamingServer.h"
#include "support/FakeSystemLog.h"
#include "support/FakeUserDefaults.h"
#include "support/FakeWeatherServices.h"
#include "support/TempHome.h"
#include "support/TestSigningKey.h"

#include "extras/FaviconCache.h"
#include "platform/linux/LibreTranslateEngine.h"
#include "platform/linux/OpenAICompatibleModel.h"
#include "system/HackerNewsModel.h"
#include "updates/Updater.h"
#include "weather/WeatherModel.h"
#include "platform/WebTransfer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

// Named after the file: the tests of an area are compiled in batches.
namespace endless_answers_test {

// What the process may grow by while a client reads an answer that never ends: a few MB held, plus
// what the address sanitizer keeps of freed memory for a while. Before the bound was kept on our
// own socket, each of these clients passed a gigabyte within seconds.
constexpr qint64 kMostHeld = 64 * 1024 * 1024;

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

struct Case {
    const char* client;
    // Starts the client's request to `server`; gives what the user reads once it has ended, or
    // nothing while it goes on.
    std::function<std::function<std::optional<QString>()>(Clients&, const QUrl& server)> start;
    // What the user reads once it has ended (empty: the client shows nothing for it).
    QString expected;
};

// Every client of a web service, sent a chunked answer without end by a server as fast as the
// machine goes: it ends within seconds, says so where the user looks, closes the connection, and
// holds no more than a few MB meanwhile.
TEST(EndlessAnswersTest, EveryClientEndsAStreamWithoutEndWithinItsBound)
{
    const Case cases[] = {
        {"chat",
         [](Clients& c, const QUrl& server) {
             c.defaults.setString("assistantEndpoint", server.toString() + "/v1");
             auto model = std::make_shared<OpenAICompatibleModel>(c.defaults);
             auto answer = std::make_shared<std::optional<QString>>();
             model->complete({{pellandrine::ChatMessage::Role::user, "hi", {}, {}}}, {}, &c.context,
                             [answer](LanguageModel::Result result) {
                                 const auto* failure = std::get_if<LanguageModel::Failure>(&result);
                                 *answer = failure ? failure->description : QStringLiteral("(an answer)");
                             });
             return std::function<std::optional<QString>()>([model, answer] { return *answer; });
         },
         "The language model sent an answer that is too large."},
        {"translation",
         [](Clients& c, const QUrl& server) {
             c.defaults.setString("translationService", server.toString());
             auto engine = std::make_shared<LibreTranslateEngine>(c.defaults);
             auto answer = std::make_shared<std::optional<QString>>();
             engine->translate("Hallo", std::nullopt, "en", &c.context, [answer](TranslationEngine::Result result) {
                 const auto* failure = std::get_if<TranslationEngine::Failure>(&result);
                 *answer = failure ? failure->description : QStringLiteral("(a translation)");
             });
             return std::function<std::optional<QString>()>([engine, answer] { return *answer; });
         },
         "The translation service sent an answer that is too large."},
        {"weather",
         [](Clients& c, const QUrl& server) {
             pointWeatherServices(c.defaults, server);
             auto model = std::make_shared<WeatherModel>(c.defaults, c.clock, c.scheduler, "weatherPlace",
                                                         WeatherModel::london());
             auto ended = std::make_shared<QSignalSpy>(model.get(), &WeatherModel::transferEnded);
             return std::function<std::optional<QString>()>([model, ended]() -> std::optional<QString> {
                 if (ended->isEmpty())
                     return std::nullopt;
                 return model->temperature() ? QStringLiteral("(a forecast)") : QString();
             });
         },
         {}},
        {"feed",
         [](Clients& c, const QUrl& server) {
             c.defaults.setString("hackerNewsService", server.toString());
             auto model = std::make_shared<HackerNewsModel>(
                 HackerNewsModel::Services{c.paths, c.defaults, c.clock, c.scheduler, c.log, c.pool});
             auto finished = std::make_shared<QSignalSpy>(model.get(), &HackerNewsModel::refreshFinished);
             model->refresh();
             return std::function<std::optional<QString>()>([model, finished]() -> std::optional<QString> {
                 if (finished->isEmpty())
                     return std::nullopt;
                 return model->isOffline() ? model->problem() : QStringLiteral("(a story)");
             });
         },
         "Too large"},
        {"updates",
         [](Clients& c, const QUrl& server) {
             c.defaults.setString(Updater::feedKey, server.toString() + "/appcast.xml");
             auto updater = std::make_shared<Updater>(Updater::Services{
                 c.defaults, c.clock, c.scheduler, c.log, "1.0", c.folder.filePath("bin/quorvelle"),
                 c.folder.filePath("updates"), [&c] { return c.key.publicKey(); },
                 [](const QString&) -> std::optional<QString> { return std::nullopt; },
                 [] {}, 20s});
             updater->checkForUpdates();
             return std::function<std::optional<QString>()>([updater]() -> std::optional<QString> {
                 if (updater->status() == Updater::Status::checking || updater->status() == Updater::Status::idle)
                     return std::nullopt;
                 return updater->message();
             });
         },
         "The update site sent an answer that is too large."},
        {"site icons",
         [](Clients& c, const QUrl& server) {
             auto icons = std::make_shared<FaviconCache>(c.folder.path(), c.scheduler, [server](const QString&) { return server; });
             icons->load("example.org");
             // An icon that does not come shows nothing: the connection's close is its end.
             return std::function<std::optional<QString>()>([icons]() -> std::optional<QString> {
                 if (!icons->findChildren<WebTransfer*>().isEmpty())
                     return std::nullopt;
                 return QString();
             });
         },
         {}},
    };
    for (const Case& c : cases) {
        FakeStreamingServer server;
        Clients clients;
        const qint64 before = residentBytes();
        qint64 most = before;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] { most = std::max(most, residentBytes()); });
        sampler.start(10);
        QElapsedTimer clock;
        clock.start();
        const auto shown = c.start(clients, server.url());

        EXPECT_TRUE(QTest::qWaitFor([&] { return shown().has_value() && server.closedByClient() >= 1; }, 10000))
            << c.client;
        EXPECT_LT(clock.elapsed(), 5000) << c.client;
        EXPECT_EQ(shown().value_or("(still going)"), c.expected) << c.client;
        EXPECT_GE(server.accepted(), 1) << c.client;
        EXPECT_EQ(server.closedByClient(), server.accepted()) << c.client << ": a connection left open";
        // Nothing goes on reading after the end.
        QTest::qWait(300);
        most = std::max(most, residentBytes());
        EXPECT_LT(most - before, kMostHeld) << c.client << ": " << (most - before) / 1024 / 1024 << " MB held";
    }
}

} // namespace endless_answers_test
