/*
 * Runs CurrencyModel against a local fake web server, a temporary home and a clock moved by hand,
 * so that fetching, caching and retrying can be checked without real waiting. A refresh uses the
 * cache file while it is fresh and otherwise asks the service; if that fails, older rates stay in
 * use and the model reports itself offline. Tests that need a cache or certain defaults set them
 * up before the first call to model(), which creates the model.
 */
#include "support/FakeClock.h"
#include "support/FakeScheduler.h"
#include "support/FakePaths.h"
#include "support/FakeSystemLog.h"
#include "support/FakeUserDefaults.h"
#include "support/FakeWebServer.h"
#include "support/TempHome.h"

#include "tools/CurrencyModel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QThreadPool>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorvelle;
using namespace testing_support;
using Reply = FakeWebServer::Reply;

namespace {

// Rates are per one unit of the base, so converting from USD to EUR divides by 1.08.
const QByteArray kCurrencyAnswer = R"({"amount": 1.0, "base": "EUR", "date": "2026-12-11",
    "rates": {"USD": 1.08, "GBP": 0.85, "JPY": 160.5}})";

// The default of 1.2 differs from the 1.08 the server sends, so a test can tell cached rates from
// fetched ones.
QByteArray currencyCacheFile(const QDateTime& fetchedAt, double usd = 1.2)
{
    return QStringLiteral(R"({"fetchedAt": "%1", "rates": {"base": "EUR", "date": "2026-12-01",
        "rates": {"USD": %2}}})")
        .arg(fetchedAt.toUTC().toString(Qt::ISODate))
        .arg(usd)
        .toUtf8();
}

class CurrencyModelTest : public testing::Test {
protected:
    CurrencyModelTest()
    {
        // Set before any model exists, so that no test sends its requests to the public service.
        defaults.setString("currencyService", server.url().toString());
        // The handler reads the answer member at each request, so a test changes the next reply
        // just by assigning to it.
        server.setHandler([this](const QString&) { return std::optional<Reply>(answer); });
    }

    CurrencyModel& model()
    {
        // Created on first use, which leaves a test time to write its cache file or defaults
        // beforehand.
        if (!m_model) {
            m_model = std::make_unique<CurrencyModel>(
                CurrencyModel::Services{paths, defaults, clock, scheduler, log, pool});
            // Shorter than the 10 seconds refreshed() waits, so a stalled transfer ends as a
            // failed refresh within that wait.
            m_model->setTransferTimeout(std::chrono::milliseconds(3000));
        }
        return *m_model;
    }
    // One refresh, waited for to its end; false when it did not start.
    bool refreshed()
    {
        // The spy is connected before the refresh starts. Whether it did start shows at once in
        // isLoading(), so a refusal returns false without waiting.
        QSignalSpy finished(&model(), &CurrencyModel::refreshFinished);
        model().refresh();
        if (!model().isLoading())
            return false;
        return finished.wait(10000);
    }
    QString cachePath() const { return home.dataHome() + "/Pellandrine/currency-rates.json"; }
    // Takes a path relative to the home, and it must name the same file as cachePath().
    void writeCache(const QByteArray& bytes) const { home.write(".local/share/Pellandrine/currency-rates.json", bytes); }

    TempHome home;
    FakePaths paths{home};
    FakeUserDefaults defaults;
    FakeClock clock;
    FakeScheduler scheduler{&clock};
    FakeSystemLog log;
    QThreadPool pool;
    FakeWebServer server;
    Reply answer{200, kCurrencyAnswer};

private:
    // Declared last and so destroyed first, while the services the model was given still exist.
    std::unique_ptr<CurrencyModel> m_model;
};

TEST_F(CurrencyModelTest, FirstLaunchFetchesTheLatestRatesAndCachesThem)
{
    ASSERT_TRUE(refreshed());
    ASSERT_EQ(server.requests(), QList<QString>{"/latest"});
    ASSERT_TRUE(model().rates());
    EXPECT_EQ(model().rates()->base, "EUR");
    EXPECT_EQ(model().rates()->rates.value("JPY"), 160.5);
    EXPECT_EQ(model().fetchedAt(), clock.now());
    EXPECT_FALSE(model().isOffline());
    EXPECT_NEAR(model().convert(10).toDouble(), 10 / 1.08, 1e-9);

    // The file may appear after the refresh has finished, so the test waits for it instead of
    // opening it straight away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(cachePath()); }, 5000));
    QFile file(cachePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject cache = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(cache.keys(), (QStringList{"fetchedAt", "rates"}));
    EXPECT_EQ(cache.value("fetchedAt").toString(), "2026-12-12T09:30:00Z");
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(cachePath()).constData(), &info), 0);
    // Only the owner may read or write the cache file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CurrencyModelTest, FreshCachedRatesAreUsedWithoutARequest)
{
    writeCache(currencyCacheFile(clock.now().addSecs(-5 * 3600)));
    // A refresh answered from the cache still counts as started and finished, so this is true
    // although no request was made.
    ASSERT_TRUE(refreshed());
    EXPECT_TRUE(server.requests().isEmpty());
    ASSERT_TRUE(model().rates());
    EXPECT_EQ(model().rates()->rates.value("USD"), 1.2);
    // The time stays that of the original fetch; using the cache must not make the rates look
    // newer.
    EXPECT_EQ(model().fetchedAt(), clock.now().addSecs(-5 * 3600));
    EXPECT_FALSE(model().isOffline());
}

TEST_F(CurrencyModelTest, StaleOrFutureCachedRatesAreFetchedAgainAndKeptWhenTheServiceFails)
{
    // Thirteen hours old, and stamped an hour ahead of a clock that was set back.
    for (const qint64 age : {13 * 3600, -3600}) {
        writeCache(currencyCacheFile(clock.now().addSecs(-age)));
        answer = {503, "unavailable"};
        // A new model for each age, because the fixture's own would keep the rates it had already
        // loaded.
        CurrencyModel fresh({paths, defaults, clock, scheduler, log, pool});
        QSignalSpy finished(&fresh, &CurrencyModel::refreshFinished);
        const qsizetype before = server.requests().size();
        fresh.refresh();
        ASSERT_TRUE(finished.wait(10000)) << age;
        EXPECT_EQ(server.requests().size(), before + 1) << age;
        EXPECT_TRUE(fresh.isOffline()) << age;
        ASSERT_TRUE(fresh.rates()) << age;
        // At the cached 1.2, 12 USD are 12 / 1.2 = 10 EUR, which shows that the old rates are
        // still in use.
        EXPECT_NEAR(fresh.convert(12).toDouble(), 10, 1e-9) << age;
    }
}

TEST_F(CurrencyModelTest, AFailedRequestIsRetriedOnlyAfterTenMinutes)
{
    // The body holds valid rates, so the status 500 alone has to make this a failure.
    answer = {500, kCurrencyAnswer};
    ASSERT_TRUE(refreshed());
    EXPECT_TRUE(model().isOffline());
    EXPECT_FALSE(model().rates());

    clock.advance(60);
    EXPECT_FALSE(refreshed());
    // 60 + 540 is exactly 600 seconds, which is still too early; the one second added below makes
    // it 601 and lets the request through.
    clock.advance(540); // 600 s after the attempt
    EXPECT_FALSE(refreshed());
    EXPECT_EQ(server.requests().size(), 1);

    answer = {200, kCurrencyAnswer};
    clock.advance(1);
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_FALSE(model().isOffline());
    EXPECT_TRUE(model().rates());
}

TEST_F(CurrencyModelTest, AnswersThatAreNotRatesLeaveTheModelOfflineWithItsRates)
{
    const struct {
        const char* name;
        Reply reply;
    } cases[] = {
        {"not JSON", {200, "<html>rate limited</html>"}},
        {"an error page with rates", {404, kCurrencyAnswer}},
        {"rate as text", {200, R"({"base": "EUR", "date": "d", "rates": {"USD": "1.08"}})"}},
        {"rates as a list", {200, R"({"base": "EUR", "date": "d", "rates": [1.08]})"}},
        {"no base", {200, R"({"date": "d", "rates": {"USD": 1.08}})"}},
        {"two values", {200, kCurrencyAnswer + kCurrencyAnswer}},
    };
    // Thirteen hours old, so the service is asked, yet the rates remain as a fallback when its
    // answer is unusable.
    writeCache(currencyCacheFile(clock.now().addSecs(-13 * 3600)));
    for (const auto& c : cases) {
        answer = c.reply;
        // One second past the retry delay, or the failure of the previous row would block this
        // request.
        clock.advance(601);
        ASSERT_TRUE(refreshed()) << c.name;
        EXPECT_TRUE(model().isOffline()) << c.name;
        ASSERT_TRUE(model().rates()) << c.name;
        EXPECT_EQ(model().rates()->rates.value("USD"), 1.2) << c.name;
    }
}

TEST_F(CurrencyModelTest, ManyCodesAreTakenAndRatesAtZeroOrBelowAreLeftOut)
{
    QJsonObject rates;
    // Codes run from C0000 to C9999 with rates of 1 + i / 100, so C0100 has the rate 2.
    for (int i = 0; i < 10'000; ++i)
        rates.insert(QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), 1 + i / 100.0);
    rates.insert("ZERO", 0);
    rates.insert("NEG", -3);
    answer = {200, QJsonDocument(QJsonObject{{"base", "EUR"}, {"date", "d"}, {"rates", rates}}).toJson()};
    defaults.setString("currencyTo", "NEG");
    ASSERT_TRUE(refreshed());
    ASSERT_TRUE(model().rates());
    EXPECT_EQ(model().rates()->rates.size(), 10'000);
    // NEG is the chosen target but was left out of the rates, so there is no result rather than a
    // negative amount.
    EXPECT_FALSE(model().convert(5).isValid());
    model().setFrom("EUR");
    model().setTo("C0100");
    // From the base itself no division is needed: 5 * 2 = 10.
    EXPECT_NEAR(model().convert(5).toDouble(), 10, 1e-9);
}

TEST_F(CurrencyModelTest, AnUnreadableCacheIsSetAsideAndTheServiceAsked)
{
    writeCache("{not json");
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(model().rates());
    const QStringList aside = QDir(home.dataHome() + "/Pellandrine").entryList({"currency-rates.json.unreadable-*"});
    // The damaged file is kept under a new name with its bytes unchanged, so its content is not
    // lost when fresh rates are cached.
    ASSERT_EQ(aside.size(), 1);
    QFile kept(home.dataHome() + "/Pellandrine/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{not json");
    EXPECT_TRUE(log.contains("currency-rates.json"));
}

TEST_F(CurrencyModelTest, CurrenciesComeFromTheDefaultsAndAreWrittenBackOnEveryChange)
{
    defaults.setString("currencyTo", "JPY");
    // Nothing is stored for this side, so it falls back to USD.
    EXPECT_EQ(model().from(), "USD");
    EXPECT_EQ(model().to(), "JPY");
    QSignalSpy fromChanged(&model(), &CurrencyModel::fromChanged);
    model().swap();
    EXPECT_EQ(model().from(), "JPY");
    EXPECT_EQ(model().to(), "USD");
    EXPECT_EQ(defaults.string("currencyFrom"), "JPY");
    EXPECT_EQ(defaults.string("currencyTo"), "USD");
    model().setFrom("JPY");
    // The swap had already made it JPY, so setting it again emits nothing and the count stays at
    // 1.
    EXPECT_EQ(fromChanged.size(), 1);
}

TEST_F(CurrencyModelTest, TheServiceSettingNamesTheHostAndAnUnusableOneGivesThePublicHost)
{
    EXPECT_EQ(model().serviceURL(), QUrl(server.url().toString() + "/latest"));
    // A trailing slash in the setting is not doubled, and a path such as /v1 is kept. A scheme
    // other than the web's, or text that is no URL, falls back to the public host.
    const struct {
        const char* setting;
        const char* expected;
    } cases[] = {
        {"https://rates.example/v1/", "https://rates.example/v1/latest"},
        {"ftp://rates.example", "https://api.frankfurter.app/latest"},
        {"not a url", "https://api.frankfurter.app/latest"},
    };
    // Read when a model is made, and followed by one already made: its next fetch asks there.
    for (const auto& c : cases) {
        defaults.setString("currencyService", c.setting);
        // A temporary model reads the setting as it is built, while the line below checks the
        // older one, which has to pick up the change by itself.
        EXPECT_EQ(CurrencyModel({paths, defaults, clock, scheduler, log, pool}).serviceURL(), QUrl(c.expected)) << c.setting;
        EXPECT_EQ(model().serviceURL(), QUrl(c.expected)) << c.setting;
    }
}

} // namespace
