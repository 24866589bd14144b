/*
 * Exercises WeatherModel against a fake web server, with the clock, the scheduler and the stored
 * settings faked as well. make() installs the server's handler, builds a model, whose creation
 * sends the first forecast request, and attaches a spy to transferEnded. settle() waits on that
 * spy's running total, so a test numbers its transfers from that first forecast, and failed ones
 * count too. A handler that returns no reply leaves the request open, and the test can answer it
 * later through server.respond(), whose index counts only the requests still open. Time-driven
 * behaviour is stepped through the scheduler and the clock, while the transfers themselves take
 * real time.
 */
#include "support/FakeClock.h"
#include "support/FakeScheduler.h"
#include "support/FakeUserDefaults.h"
#include "support/FakeWeatherServices.h"
#include "support/FakeWebServer.h"

#include "time/TimeOfDay.h"
#include "weather/WeatherModel.h"

#include <PellandrineCore/weather/WeatherRequests.h>

#include <QtCore/QUrlQuery>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using Reply = FakeWebServer::Reply;

namespace {

// A forecast answer with the given current temperature, code and today's extremes.
QByteArray forecast(double temperature, int code = 0, double high = 20, double low = 10)
{
    // Each arg() call replaces every occurrence of the lowest marker left, so the calls must keep
    // the order temperature, code, high, low. %1 fills the current and the hourly temperature, %2
    // all three weather codes. The body names no unit; the model takes such an answer in the unit
    // it asked for.
    return QStringLiteral(R"({"utc_offset_seconds": 3600,
        "current": {"temperature_2m": %1, "weather_code": %2, "wind_speed_10m": 11},
        "hourly": {"time": ["2026-12-12T11:00"], "temperature_2m": [%1], "weather_code": [%2],
                   "precipitation_probability": [30]},
        "daily": {"time": ["2026-12-12"], "temperature_2m_max": [%3], "temperature_2m_min": [%4],
                  "sunrise": ["2026-12-12T08:01"], "sunset": ["2026-12-12T16:20"], "weather_code": [%2]},
        "minutely_15": {"time": ["2026-12-12T10:30"], "precipitation": [0.2]}})")
        .arg(temperature)
        .arg(code)
        .arg(high)
        .arg(low)
        .toUtf8();
}

QString queryItem(const QString& target, const QString& name)
{
    // The target is a path with a query, which QUrl parses as a relative address. A name that is
    // not in the query gives an empty string.
    return QUrlQuery(QUrl(target).query()).queryItemValue(name, QUrl::FullyDecoded);
}

class WeatherModelTest : public testing::Test {
protected:
    WeatherModelTest()
    {
        // The services must point at the fake server before make() runs, because building a model
        // already sends a request.
        pointWeatherServices(defaults, server.url());
    }

    // A model whose answers come from `handler`; waits for the first forecast's transfer to end.
    WeatherModel& make(FakeWebServer::Handler handler, const QString& key = QStringLiteral("weatherPlace"))
    {
        server.setHandler(std::move(handler));
        // The new model is built before the assignment destroys the earlier one, so a reference
        // from a previous make() dangles after this.
        model = std::make_unique<WeatherModel>(defaults, clock, scheduler, key, WeatherModel::london());
        // Attached straight after construction so that the first forecast counts as transfer 1.
        // Tests wait for it with settle(1).
        finished = std::make_unique<QSignalSpy>(model.get(),
                                                &WeatherModel::transferEnded);
        return *model;
    }
    // Waits until `count` transfers in all have ended, answered or not.
    bool settle(qsizetype count)
    {
        // The count is a total since make(), not an increment: after settle(2), one more transfer
        // is awaited with settle(3). A total already reached returns at once, and after five
        // seconds the result is false.
        return QTest::qWaitFor([&] { return finished->size() >= count; }, 5000);
    }

    FakeWebServer server;
    FakeUserDefaults defaults;
    FakeClock clock;
    // Built on the address of clock, which therefore has to be declared above it.
    FakeScheduler scheduler{&clock};
    // Declared after the server, settings, clock and scheduler it is built on, so it is destroyed
    // before them; the spy below goes before the model it watches.
    std::unique_ptr<WeatherModel> model;
    std::unique_ptr<QSignalSpy> finished;
};

TEST_F(WeatherModelTest, FirstLaunchFetchesLondonInCelsiusAndAppliesTheAnswer)
{
    WeatherModel& weather = make([](const QString&) { return Reply{200, forecast(-0.4, 61, 3.4, -2.1)}; });
    EXPECT_EQ(weather.place(), WeatherModel::london());
    EXPECT_FALSE(weather.usesFahrenheit());
    // Still empty because no events have been processed since the model was made, so no answer can
    // have been applied.
    EXPECT_FALSE(weather.temperature());
    ASSERT_TRUE(settle(1));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first(),
              "/v1/forecast?" + pellandrine::WeatherRequests::forecastQuery(WeatherModel::london(), false));
    EXPECT_EQ(weather.temperature(), -0.4);
    EXPECT_EQ(weather.code(), 61);
    EXPECT_EQ(weather.high(), 3.4);
    EXPECT_EQ(weather.low(), -2.1);
    EXPECT_EQ(weather.windSpeed(), 11);
    // The offset comes from utc_offset_seconds in the answer, not from the machine's own zone.
    EXPECT_EQ(weather.timeZone().offsetFromUtc(clock.now()), 3600);
    // The fake clock has not been moved, so the time of the update equals the present time
    // exactly.
    EXPECT_EQ(weather.updatedAt(), clock.now());
    // The answer carries one entry in each of its hourly and quarter-hourly lists, hence the three
    // sizes of 1.
    EXPECT_EQ(weather.hourly().size(), 1);
    EXPECT_EQ(weather.rainSlots().size(), 1);
    EXPECT_EQ(weather.rainChances().size(), 1);
    // Nothing was written: the place and the unit stay unstored until chosen.
    EXPECT_FALSE(defaults.contains("weatherPlace"));
    EXPECT_FALSE(defaults.contains("weatherFahrenheit"));
}

TEST_F(WeatherModelTest, TheStoredPlaceAndUnitAreReadAndAnUnreadablePlaceIsLeftAlone)
{
    const WeatherModel::Place paris{"Paris", "France", 48.85341, 2.3488};
    defaults.setData("secondCityPlace", paris.toData());
    defaults.setBool("weatherFahrenheit", true);
    // The key selects which stored place the model reads. The unit has a single key that does not
    // depend on it.
    WeatherModel& second = make([](const QString&) { return Reply{200, forecast(50)}; }, "secondCityPlace");
    EXPECT_EQ(second.place(), paris);
    EXPECT_TRUE(second.usesFahrenheit());
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(queryItem(server.requests().first(), "temperature_unit"), "fahrenheit");
    EXPECT_EQ(queryItem(server.requests().first(), "wind_speed_unit"), "mph");

    // Valid JSON that lacks the latitude, so it parses but does not make a place.
    const QByteArray noLatitude = R"({"name": "Nowhere", "longitude": 2})";
    defaults.setData("weatherPlace", noLatitude);
    // This replaces the fixture's model, so `second` must not be used from here on. The handler
    // answers nothing because the place is known without a forecast.
    WeatherModel& main = make([](const QString&) { return std::optional<Reply>(); });
    EXPECT_EQ(main.place(), WeatherModel::london());
    // The stored bytes must stay identical: falling back to London may not overwrite a value the
    // model could not read.
    EXPECT_EQ(defaults.data("weatherPlace"), noLatitude);
}

TEST_F(WeatherModelTest, ChoosingAPlaceOrUnitSavesItAndFetchesAgainAlsoWhenUnchanged)
{
    WeatherModel& weather = make([](const QString& target) {
        if (target.startsWith("/v1/air-quality"))
            return Reply{200, R"({"current": {"us_aqi": 42}})"};
        return Reply{200, forecast(12)};
    });
    ASSERT_TRUE(settle(1));
    weather.fetchAirQuality();
    ASSERT_TRUE(settle(2));
    ASSERT_TRUE(weather.airQuality());

    QSignalSpy placeChanged(&weather, &WeatherModel::placeChanged);
    // London is already the place, so there is no change signal. The call still stores it, drops
    // the air quality and starts a forecast.
    weather.setPlace(WeatherModel::london());
    EXPECT_EQ(placeChanged.size(), 0);
    EXPECT_EQ(WeatherModel::Place::fromData(defaults.data("weatherPlace")), WeatherModel::london());
    EXPECT_FALSE(weather.airQuality());
    ASSERT_TRUE(settle(3));
    // Index 2 is the third request, after the first forecast and the air quality.
    EXPECT_TRUE(server.requests().at(2).startsWith("/v1/forecast?latitude=51.5074&longitude=-0.1278&"));
    // The air quality is asked for at once after a place change.
    weather.fetchAirQuality();
    ASSERT_TRUE(settle(4));
    EXPECT_TRUE(server.requests().at(3).startsWith("/v1/air-quality?"));

    // Celsius is already in force, yet choosing it stores the key and fetches again, just as with
    // the place.
    weather.setUsesFahrenheit(false);
    ASSERT_TRUE(settle(5));
    EXPECT_TRUE(defaults.contains("weatherFahrenheit"));
    weather.setUsesFahrenheit(true);
    ASSERT_TRUE(settle(6));
    EXPECT_TRUE(defaults.boolValue("weatherFahrenheit"));
    EXPECT_EQ(queryItem(server.requests().at(5), "temperature_unit"), "fahrenheit");
}

// Each service is asked where its setting points when the request is made, so a change by any
// writer reaches the next request; a setting that is not a whole http(s) address, or not text,
// gives the public host.
TEST_F(WeatherModelTest, EachRequestGoesWhereItsServiceSettingPointsThen)
{
    WeatherModel& weather = make([](const QString&) { return Reply{200, forecast(12)}; });
    ASSERT_TRUE(settle(1));
    FakeWebServer moved;
    // The content of the answer does not matter here, since the test looks only at where the
    // request arrived.
    moved.setHandler([](const QString&) { return Reply{404, "{}"}; });
    using Services = WeatherModel::Services;
    // Each row ties a setting's key to the accessor that reads it, a call that makes a request to
    // that service, the path the request must start with and the fallback host.
    const struct {
        const char* key;
        QUrl (Services::*address)() const;
        std::function<void()> request;
        const char* asked;
        const char* publicHost;
    } services[] = {
        {Services::forecastKey, &Services::forecast, [&] { weather.fetch(); }, "/v1/forecast?",
         "https://api.open-meteo.com"},
        {Services::geocodingKey, &Services::geocoding, [&] { weather.search("Paris"); }, "/v1/search?",
         "https://geocoding-api.open-meteo.com"},
        {Services::airQualityKey, &Services::airQuality, [&] { weather.fetchAirQuality(); }, "/v1/air-quality?",
         "https://air-quality-api.open-meteo.com"},
    };
    // In order: a scheme other than http(s), no scheme, no host, and a number instead of text.
    const QVariant unusable[] = {"ftp://mirror.example.org", "mirror.example.org", "http://", qint64(8080)};
    for (const auto& service : services) {
        SCOPED_TRACE(service.key);
        defaults.setString(service.key, moved.url().toString());
        // The three services share this second server, so arrival is judged by growth from here
        // and not by an absolute count.
        const qsizetype before = moved.requests().size();
        service.request();
        ASSERT_TRUE(QTest::qWaitFor([&] { return moved.requests().size() > before; }, 5000));
        EXPECT_TRUE(moved.requests().last().startsWith(service.asked)) << moved.requests().last().toStdString();

        for (const QVariant& value : unusable) {
            // setValue() takes any QVariant, which the number in the last entry needs.
            ASSERT_TRUE(defaults.setValue(service.key, value));
            EXPECT_EQ((weather.services().*service.address)(), QUrl(service.publicHost)) << value.toString().toStdString();
        }
        // With the key gone the public host applies again. The test calls no request function
        // while that is so.
        defaults.remove(service.key);
        EXPECT_EQ((weather.services().*service.address)(), QUrl(service.publicHost));
    }
}

TEST_F(WeatherModelTest, TheSecondCityFollowsTheUnitChosenForTheFirstAndDropsAnswersInTheOtherUnit)
{
    // The service names its unit as Open-Meteo does; a stale or misconfigured one answers in °C
    // whatever was asked for New York.
    bool answerInCelsius = false;
    // Serves both cities. The unit in the answer follows the query, except that answerInCelsius
    // makes New York, recognised by its latitude, answer in °C regardless.
    WeatherModel& first = make([&](const QString& target) {
        const bool fahrenheit = queryItem(target, "temperature_unit") == "fahrenheit";
        const bool celsius = !fahrenheit || (answerInCelsius && target.contains("latitude=40.7128"));
        QByteArray body = forecast(celsius ? 10 : 50);
        // Index 1 is just behind the opening brace, so the unit entry becomes the first member of
        // the object; its trailing comma joins it to the rest.
        body.insert(1, celsius ? R"("current_units": {"temperature_2m": "°C"}, )" : R"("current_units": {"temperature_2m": "°F"}, )");
        return Reply{200, body};
    });
    // A second model on the same settings and server. settle() counts only the fixture's model, so
    // this one needs its own spy.
    WeatherModel second(defaults, clock, scheduler, "secondCityPlace", WeatherModel::newYork());
    QSignalSpy secondDone(&second, &WeatherModel::transferEnded);
    ASSERT_TRUE(settle(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondDone.size() >= 1; }, 5000));
    EXPECT_EQ(second.temperature(), 10);

    QSignalSpy unitChanged(&second, &WeatherModel::usesFahrenheitChanged);
    first.setUsesFahrenheit(true);
    // The choice made on the first model has reached the second through the shared settings by the
    // time the setter returns.
    EXPECT_TRUE(second.usesFahrenheit());
    EXPECT_EQ(unitChanged.size(), 1);
    ASSERT_TRUE(settle(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondDone.size() >= 2; }, 5000));
    EXPECT_EQ(first.temperature(), 50);
    EXPECT_EQ(second.temperature(), 50);
    QStringList newYork;
    for (const QString& request : server.requests())
        if (request.contains("latitude=40.7128"))
            newYork.append(queryItem(request, "temperature_unit"));
    // Exactly two requests for New York: the change of unit led to one new fetch, not several.
    EXPECT_EQ(newYork, (QStringList{"celsius", "fahrenheit"}));

    // An answer in °C to a request for °F is not shown as °F.
    answerInCelsius = true;
    second.fetch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondDone.size() >= 3; }, 5000));
    // The answer carried 10 with the unit °C. The transfer ended, but the earlier 50 stays on
    // screen.
    EXPECT_EQ(second.temperature(), 50);
}

TEST_F(WeatherModelTest, TheTimerFetchesEvery1800SecondsFromCreation)
{
    make([](const QString&) { return Reply{200, forecast(12)}; });
    ASSERT_TRUE(settle(1));
    scheduler.advance(std::chrono::seconds(1000));
    // This fetches in the middle of a period. The timer must not restart from it: 1000 + 799 s
    // gives no request, and one second more completes the 1800 s.
    model->setUsesFahrenheit(true);
    ASSERT_TRUE(settle(2));
    scheduler.advance(std::chrono::seconds(799));
    EXPECT_EQ(server.requests().size(), 2);
    scheduler.advance(std::chrono::seconds(1));
    ASSERT_TRUE(settle(3));
    // A second full period shows that the timer repeats.
    scheduler.advance(std::chrono::seconds(1800));
    ASSERT_TRUE(settle(4));
}

TEST_F(WeatherModelTest, FailuresLeaveTheLastWeatherOnScreen)
{
    // Counts requests, so each fetch below meets the next kind of failure: an error status, a body
    // that is not JSON, JSON without any weather, and silence.
    int served = 0;
    WeatherModel& weather = make([&](const QString&) -> std::optional<Reply> {
        switch (served++) {
        case 0: return Reply{200, forecast(18)};
        case 1: return Reply{500, R"({"error": true, "reason": "down"})"};
        case 2: return Reply{200, "<html>gateway</html>"};
        case 3: return Reply{200, R"({"utc_offset_seconds": 0})"};
        default: return std::nullopt; // never answers
        }
    });
    ASSERT_TRUE(settle(1));
    const auto updated = weather.updatedAt();
    QSignalSpy temperatureChanged(&weather, &WeatherModel::temperatureChanged);
    QSignalSpy hourlyChanged(&weather, &WeatherModel::hourlyChanged);
    // Set only after the first forecast has come. The attempt that is left unanswered ends through
    // this limit.
    weather.setTransferTimeout(std::chrono::milliseconds(300));
    for (int attempt = 2; attempt <= 5; ++attempt) {
        // Moves the time on, so that a failed attempt which renewed updatedAt would show up as a
        // difference of at least 60 s.
        clock.advance(60);
        weather.fetch();
        ASSERT_TRUE(settle(attempt)) << attempt;
    }
    EXPECT_EQ(weather.temperature(), 18);
    EXPECT_EQ(weather.updatedAt(), updated);
    // No signals either: a failure must not even clear the values and set them again.
    EXPECT_EQ(temperatureChanged.size(), 0);
    EXPECT_EQ(hourlyChanged.size(), 0);

    // With nothing listening at all.
    FakeUserDefaults offline;
    pointWeatherServices(offline, QUrl("http://127.0.0.1:1"));
    WeatherModel unreachable(offline, clock, scheduler, "weatherPlace", WeatherModel::london());
    QSignalSpy done(&unreachable, &WeatherModel::transferEnded);
    ASSERT_TRUE(done.wait(5000));
    EXPECT_FALSE(unreachable.temperature());
    EXPECT_FALSE(unreachable.updatedAt());
}

// A forecast that does not come says the model is offline, in the words of what became of the
// request, beside the figures it keeps and their time; the next forecast that comes ends it. A
// service that answers with something else is not offline.
TEST_F(WeatherModelTest, OfflineIsSaidUntilTheNextForecastComes)
{
    int served = 0;
    WeatherModel& weather = make([&](const QString&) -> std::optional<Reply> {
        switch (served++) {
        case 0: return Reply{200, forecast(18)};
        case 1: return std::nullopt; // never answers
        // The reply that gives the "Too large" outcome checked below.
        case 2: return Reply{200, "{", {}, std::nullopt, false, std::chrono::milliseconds(0), 8 * 1024 * 1024};
        case 3: return Reply{500, R"({"error": true})"};
        default: return Reply{200, forecast(19)};
        }
    });
    ASSERT_TRUE(settle(1));
    EXPECT_FALSE(weather.isOffline());
    EXPECT_EQ(weather.offlineLabel(), "");
    const auto updated = weather.updatedAt();
    // Built with the default locale and the system's zone, so the expected label follows the
    // machine the test runs on.
    const QString time = TimeOfDay::shortTime(*updated, QLocale(), QTimeZone::systemTimeZone());

    // Short enough that the unanswered second request ends soon as "Timed out".
    weather.setTransferTimeout(std::chrono::milliseconds(300));
    QSignalSpy offline(&weather, &WeatherModel::isOfflineChanged);
    clock.advance(3600);
    weather.fetch();
    ASSERT_TRUE(settle(2));
    EXPECT_TRUE(weather.isOffline());
    EXPECT_EQ(weather.temperature(), 18) << "the figures stay";
    EXPECT_EQ(weather.offlineLabel(), "Timed out · " + time);
    EXPECT_EQ(weather.offlineText(), "Timed out · figures from " + time);
    EXPECT_EQ(offline.size(), 1);

    // Raised again before the large answer, which could otherwise run into the 300 ms limit and be
    // reported as timed out.
    weather.setTransferTimeout(std::chrono::seconds(10));
    weather.fetch();
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(weather.offlineLabel(), "Too large · " + time) << "each failure says its own outcome";
    // The model was offline before and still is, yet the signal comes again because the outcome in
    // the label has changed.
    EXPECT_EQ(offline.size(), 2);

    weather.fetch();
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(weather.offlineLabel(), "Server error 500 · " + time) << "an error answer renews nothing, and says so";
    weather.fetch();
    ASSERT_TRUE(settle(5));
    EXPECT_FALSE(weather.isOffline());
    EXPECT_EQ(weather.temperature(), 19);
    EXPECT_EQ(weather.offlineLabel(), "");

    // With nothing listening at all: offline with no figures, and a search says why it lists nothing.
    FakeUserDefaults nothing;
    pointWeatherServices(nothing, QUrl("http://127.0.0.1:1"));
    WeatherModel unreachable(nothing, clock, scheduler, "weatherPlace", WeatherModel::london());
    QSignalSpy done(&unreachable, &WeatherModel::transferEnded);
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(unreachable.isOffline());
    EXPECT_EQ(unreachable.offlineLabel(), "Offline");
    EXPECT_EQ(unreachable.offlineText(), "Offline · no forecast yet");
    unreachable.search("Paris");
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(unreachable.searchResults().isEmpty());
    // Only the beginning is compared, since the rest depends on the error the network reports.
    EXPECT_TRUE(unreachable.searchFailure().startsWith("The weather service cannot be reached: "))
        << unreachable.searchFailure().toStdString();
    unreachable.search("P");
    EXPECT_EQ(unreachable.searchFailure(), "") << "a text too short to search is no failure";
}

// A search whose answer does not come empties the earlier text's results and says why; the next
// answer that comes clears it.
TEST_F(WeatherModelTest, ASearchThatGetsNoAnswerSaysWhy)
{
    // Counts searches alone, so the first forecast does not shift the numbering. The second search
    // is the one that fails.
    int searches = 0;
    WeatherModel& weather = make([&](const QString& target) -> std::optional<Reply> {
        if (!target.startsWith("/v1/search"))
            return Reply{200, forecast(12)};
        if (searches++ == 1)
            return Reply{200, "{", {}, std::nullopt, false, std::chrono::milliseconds(0), 8 * 1024 * 1024};
        return Reply{200, R"({"results": [{"name": "Paris", "latitude": 48.8, "longitude": 2.3}]})"};
    });
    ASSERT_TRUE(settle(1));
    weather.search("Paris");
    ASSERT_TRUE(settle(2));
    ASSERT_EQ(weather.searchResults().size(), 1);
    weather.search("Pari");
    ASSERT_TRUE(settle(3));
    // "Pari" got no usable answer, so the list found for "Paris" must not remain under the new
    // text.
    EXPECT_TRUE(weather.searchResults().isEmpty());
    EXPECT_EQ(weather.searchFailure(), "The weather service sent an answer that is too large.");
    weather.search("Paris");
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(weather.searchResults().size(), 1);
    EXPECT_EQ(weather.searchFailure(), "");
}

// The time of the figures in the user's zone: the time alone on the same day there, the date before.
TEST(WeatherOfflineText, TheTimeOfTheFigures)
{
    // The function under test is static and takes the time, locale and zone as arguments, so these
    // cases need no model, server or fake clock.
    const QTimeZone utc = QTimeZone::utc();
    const QTimeZone berlin("Europe/Berlin");
    const QLocale german("de_DE");
    const QDateTime noon(QDate(2026, 12, 12), QTime(12, 0), utc);
    const pellandrine::WebAttempt unreachable{pellandrine::WebOutcome::unreachable, 0, "Connection refused"};
    const pellandrine::WebAttempt unreadable{pellandrine::WebOutcome::unreadable, 200, {}};
    // Noon is the present in most rows. For "this morning", -3 * 3600 + 300 s is 2 h 55 min
    // earlier, which gives 09:05. From an earlier day the brief form shows only the date and the
    // full form adds the time.
    const struct {
        const char* name;
        pellandrine::WebAttempt failure;
        std::optional<QDateTime> updated;
        QDateTime now;
        QTimeZone zone;
        const char* brief;
        const char* full;
    } cases[] = {
        {"no figures", unreachable, std::nullopt, noon, utc, "Offline", "Offline · no forecast yet"},
        {"this morning", unreachable, noon.addSecs(-3 * 3600 + 300), noon, utc, "Offline · 09:05", "Offline · figures from 09:05"},
        {"yesterday", unreachable, noon.addDays(-1), noon, utc, "Offline · 11. Dec", "Offline · figures from 11. Dec, 12:00"},
        {"an answer it cannot read", unreadable, noon.addSecs(-3600), noon, utc, "Unreadable · 11:00",
         "Unreadable · figures from 11:00"},
        // 23:30 in UTC is 00:30 of the next day in Berlin, the day it is now there.
        {"after midnight in the user's zone", unreachable, QDateTime(QDate(2026, 12, 12), QTime(23, 30), utc),
         QDateTime(QDate(2026, 12, 13), QTime(0, 30), utc), berlin, "Offline · 00:30", "Offline · figures from 00:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument selects the form: true for the brief label, false for the full text.
        EXPECT_EQ(WeatherModel::offlineText(c.failure, c.updated, c.now, german, c.zone, true), QString::fromUtf8(c.brief));
        EXPECT_EQ(WeatherModel::offlineText(c.failure, c.updated, c.now, german, c.zone, false), QString::fromUtf8(c.full));
    }
}

TEST_F(WeatherModelTest, AnOlderForecastThatArrivesLastIsDropped)
{
    const WeatherModel::Place paris{"Paris", "France", 48.85341, 2.3488};
    // Leaves every request open, so the test alone decides the order of the answers.
    WeatherModel& weather = make([](const QString&) { return std::optional<Reply>(); });
    // Waiting for London to arrive before changing the place fixes the indexes: London is 0 and
    // Paris is 1.
    ASSERT_TRUE(server.waitForRequests(1));
    weather.setPlace(paris);
    ASSERT_TRUE(server.waitForRequests(2));
    // Paris answers first, then London's late answer arrives.
    ASSERT_TRUE(server.respond(1, {200, forecast(9)}));
    ASSERT_TRUE(settle(1));
    ASSERT_TRUE(server.respond(0, {200, forecast(21)}));
    // London's transfer ends and is counted, but its 21 degrees are not applied.
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(weather.temperature(), 9);

    // The same for a change of unit: the Celsius answer comes after the Fahrenheit one.
    weather.setUsesFahrenheit(true);
    // Each request must arrive before the unit changes again, so that the open ones stand as 0
    // Fahrenheit, 1 Celsius, 2 Fahrenheit.
    ASSERT_TRUE(server.waitForRequests(3));
    weather.setUsesFahrenheit(false);
    ASSERT_TRUE(server.waitForRequests(4));
    weather.setUsesFahrenheit(true);
    ASSERT_TRUE(server.waitForRequests(5));
    ASSERT_TRUE(server.respond(2, {200, forecast(48)}));
    ASSERT_TRUE(settle(3));
    // With index 2 answered, two requests are left open, and index 1 is still the Celsius one.
    ASSERT_TRUE(server.respond(1, {200, forecast(9.5)}));
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(weather.temperature(), 48);
    // An answer for what is asked now still applies when it comes later than another.
    ASSERT_TRUE(server.respond(0, {200, forecast(49)}));
    ASSERT_TRUE(settle(5));
    // This answers the earlier Fahrenheit request after the later one, and it is applied. What
    // counts is whether place and unit match those in force, not the order in which requests were
    // sent.
    EXPECT_EQ(weather.temperature(), 49);
}

TEST_F(WeatherModelTest, SearchEncodesTheNameAndKeepsOnlyTheLatestAnswer)
{
    // Forecasts are answered at once so they do not occupy an index; only searches stay open for
    // respond().
    WeatherModel& weather = make([](const QString& target) -> std::optional<Reply> {
        if (target.startsWith("/v1/search"))
            return std::nullopt;
        return Reply{200, forecast(12)};
    });
    ASSERT_TRUE(settle(1));

    weather.search(" Trinidad & Tobago ");
    ASSERT_TRUE(server.waitForRequests(2));
    // The outer spaces are trimmed, and the ampersand is sent as %26 because a bare one would end
    // the name parameter.
    EXPECT_EQ(server.requests().at(1), "/v1/search?name=Trinidad%20%26%20Tobago&count=6&language=en");

    weather.search("Par");
    weather.search("Pari");
    // Three searches are open now: 0 is "Trinidad & Tobago", 1 is "Par" and 2 is "Pari".
    ASSERT_TRUE(server.waitForRequests(4));
    // "Pari" answers first; the answers to "Trinidad & Tobago" and "Par" come later and are stale.
    ASSERT_TRUE(server.respond(2, {200, R"({"results": [{"name": "Paris", "country": "France",
                                          "latitude": 48.85341, "longitude": 2.3488}]})"}));
    ASSERT_TRUE(settle(2));
    // Answering from the highest index down keeps the lower ones in place.
    ASSERT_TRUE(server.respond(1, {200, R"({"results": [{"name": "Parma", "latitude": 44.8, "longitude": 10.3}]})"}));
    ASSERT_TRUE(server.respond(0, {200, R"({"results": [{"name": "Port of Spain", "latitude": 10.6, "longitude": -61.5}]})"}));
    // Four transfers have ended: the first forecast and three searches. Waiting for all of them
    // gives the stale answers their chance to replace the list.
    ASSERT_TRUE(settle(4));
    ASSERT_EQ(weather.searchResults().size(), 1);
    EXPECT_EQ(weather.searchResults().first().name, "Paris");

    // A bad answer keeps the list; an answer without results empties it.
    weather.search("Paris");
    ASSERT_TRUE(server.waitForRequests(5));
    // The entry has no latitude, so the answer cannot be used. Index 0 again, because the earlier
    // searches have all been answered.
    ASSERT_TRUE(server.respond(0, {200, R"({"results": [{"name": "Paris", "longitude": 2.3}]})"}));
    ASSERT_TRUE(settle(5));
    EXPECT_EQ(weather.searchResults().size(), 1);
    weather.search("Paris");
    ASSERT_TRUE(server.waitForRequests(6));
    // Valid JSON without a results member means that nothing was found, which does replace the
    // list.
    ASSERT_TRUE(server.respond(0, {200, R"({"generationtime_ms": 0.3})"}));
    ASSERT_TRUE(settle(6));
    EXPECT_TRUE(weather.searchResults().isEmpty());
}

TEST_F(WeatherModelTest, ATooShortSearchEmptiesTheResultsAtOnceAndMakesEarlierOnesStale)
{
    WeatherModel& weather = make([](const QString& target) -> std::optional<Reply> {
        if (target.startsWith("/v1/search"))
            return std::nullopt;
        return Reply{200, forecast(12)};
    });
    ASSERT_TRUE(settle(1));
    weather.search("Paris");
    ASSERT_TRUE(server.waitForRequests(2));
    // One letter, blanks that trim to nothing, and an empty text: each is too short to be sent.
    for (const char* tooShort : {"P", " \t ", ""})
        weather.search(QString::fromLatin1(tooShort));
    EXPECT_EQ(server.requests().size(), 2);
    // The answer to "Paris" is usable in itself, but a shorter text was entered after it was
    // asked, so it must not fill the list.
    ASSERT_TRUE(server.respond(0, {200, R"({"results": [{"name": "Paris", "latitude": 48.8, "longitude": 2.3}]})"}));
    ASSERT_TRUE(settle(2));
    EXPECT_TRUE(weather.searchResults().isEmpty());
}

// The service comes back while the tile says offline: the forecast is asked again by itself on the
// backoff, each wait twice the last, and a weather tile or panel opened asks at once.
TEST_F(WeatherModelTest, AfterAFailureTheForecastIsAskedAgainUntilItComes)
{
    // Captured by reference, so setting it later brings the service back for the model already
    // running.
    bool up = false;
    WeatherModel& weather = make([&](const QString&) { return up ? Reply{200, forecast(21)} : Reply{503, {}}; });
    ASSERT_TRUE(settle(1));
    ASSERT_FALSE(weather.temperature());
    // Asks at once, without waiting for the backoff. Its failure counts like any other, hence two
    // failures below.
    weather.tryAgain();
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(weather.forecastRetry().failures(), 2);
    // By itself from here, without the half-hourly refresh: each attempt at the end of its wait,
    // not before, and each wait twice the last.
    for (qsizetype ended = 3; ended <= 4; ++ended) {
        // Before attempt 3 there have been two failures, so the wait is delayAfter(2); before
        // attempt 4 it is delayAfter(3).
        const std::chrono::milliseconds wait = weather.forecastRetry().waiting();
        EXPECT_EQ(wait, pellandrine::RetryBackoff::delayAfter(int(ended) - 1));
        scheduler.advance(wait - std::chrono::milliseconds(1));
        // waiting() gives the whole length of the wait, not what is left: with one millisecond to
        // go it is unchanged.
        EXPECT_EQ(weather.forecastRetry().waiting(), wait) << "still waiting";
        scheduler.advance(std::chrono::milliseconds(1));
        // It drops to zero as soon as the attempt starts, before the transfer has ended.
        EXPECT_EQ(weather.forecastRetry().waiting(), std::chrono::milliseconds(0)) << "asking";
        ASSERT_TRUE(settle(ended));
        EXPECT_EQ(server.requests().size(), ended);
    }
    EXPECT_FALSE(weather.temperature());
    up = true;
    // The wait is read before the scheduler moves, so this advances by exactly the time the fourth
    // failure set.
    scheduler.advance(weather.forecastRetry().waiting());
    ASSERT_TRUE(settle(5));
    EXPECT_EQ(weather.temperature(), 21);
    EXPECT_FALSE(weather.isOffline());
    EXPECT_FALSE(weather.forecastRetry().isFailing());
    // Zero also while a request is under way, so only isFailing() together with it shows that the
    // backoff is at rest.
    EXPECT_EQ(weather.forecastRetry().waiting(), std::chrono::milliseconds(0));
    const qsizetype asked = server.requests().size();
    // With nothing failed this must ask nothing, even though it asked at once after the first
    // failure.
    weather.tryAgain();
    // Short of the half-hourly refresh.
    scheduler.advance(std::chrono::minutes(27));
    // Time for a request that must not be made.
    QTest::qWait(300);
    EXPECT_EQ(server.requests().size(), asked) << "asked again with nothing failed";
}

TEST_F(WeatherModelTest, AirQualityIsThrottledAndDroppedAfterAPlaceChange)
{
    // The first air quality request gets a 503 and later ones stay open, so the test chooses their
    // answers and when they come.
    int airAnswers = 0;
    WeatherModel& weather = make([&](const QString& target) -> std::optional<Reply> {
        if (!target.startsWith("/v1/air-quality"))
            return Reply{200, forecast(12)};
        if (airAnswers++ == 0)
            return Reply{503, {}};
        return std::nullopt;
    });
    ASSERT_TRUE(settle(1));
    // Counts from the server's log, leaving the forecasts out.
    const auto airRequests = [&] {
        return std::count_if(server.requests().cbegin(), server.requests().cend(),
                             [](const QString& t) { return t.startsWith("/v1/air-quality"); });
    };
    weather.fetchAirQuality();
    // The second call comes while the first request is still under way and adds none.
    weather.fetchAirQuality();
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(airRequests(), 1);
    EXPECT_EQ(server.requests().at(1), "/v1/air-quality?latitude=51.5074&longitude=-0.1278&current=us_aqi,european_aqi,pm2_5");

    // After a failure the tile's refreshes ask nothing: the backoff's attempt does, or a tile or
    // panel of the weather opened.
    clock.advance(60);
    weather.fetchAirQuality();
    EXPECT_EQ(airRequests(), 1);
    weather.tryAgain();
    // Three requests in all: one forecast and two for the air quality. The forecast had not
    // failed, so tryAgain() left it alone.
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_EQ(airRequests(), 2);
    ASSERT_TRUE(server.respond(0, {200, R"({"current": {"us_aqi": 42, "european_aqi": 28, "pm2_5": 9.6}})"}));
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(weather.airQuality(), (WeatherModel::AirQuality{42, 28, 9.6}));

    // With figures, 1800 s; a clock set back asks nothing.
    clock.advance(-600);
    weather.fetchAirQuality();
    // Undoes the step back and adds 1799 s, leaving the figures one second short of their limit.
    // The next advance reaches 1800 s exactly.
    clock.advance(600 + 1799);
    weather.fetchAirQuality();
    EXPECT_EQ(airRequests(), 2);
    clock.advance(1);
    weather.fetchAirQuality();
    ASSERT_TRUE(server.waitForRequests(4));
    // The place changes before the answer comes: it is dropped.
    weather.setPlace({"Oslo", "Norway", 59.91, 10.75});
    ASSERT_TRUE(server.waitForRequests(5));
    ASSERT_TRUE(server.respond(0, {200, R"({"current": {"us_aqi": 180}})"}));
    // The five are two forecasts and three air quality requests, the last of which was asked for
    // London.
    ASSERT_TRUE(settle(5));
    EXPECT_FALSE(weather.airQuality());
}

} // namespace
