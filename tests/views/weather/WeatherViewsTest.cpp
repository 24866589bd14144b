/*
 * Loads the weather and world clock tiles and settings panes into a test window and checks their
 * text, visibility and sizes against fakes for the web server, clock, scheduler and stored
 * settings. In most weather tests the fixture first sets the server's answer, builds a model whose
 * construction starts a transfer, and waits for that transfer to end or to reach the server. A
 * view is then loaded with the model as a property, and its items are looked up by object name.
 * Views read live models, so a view has to be deleted before the model behind it is replaced or
 * goes out of scope. A separate test covers the time formatting the clock tile relies on.
 */
#include "support/FakeClock.h"
#include "support/FakeScheduler.h"
#include "support/FakeUserDefaults.h"
#include "support/FakeWeatherServices.h"
#include "support/FakeWebServer.h"
#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include "weather/WeatherModel.h"
#include "weather/WorldClockZones.h"
#include "time/TimeOfDay.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <PellandrineCore/web/WebOutcome.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorvelle;
using namespace testing_support;
using Reply = FakeWebServer::Reply;

namespace {

// Builds the smallest answer the model accepts as a forecast: current figures and one day, with no
// hourly entries and null sun times. The code fills both the current and the daily weather_code,
// because arg() replaces each occurrence of %2.
QByteArray forecast(double temperature, int code, double high, double low)
{
    return QStringLiteral(R"({"utc_offset_seconds": 0,
        "current": {"temperature_2m": %1, "weather_code": %2},
        "hourly": {"time": [], "temperature_2m": [], "weather_code": []},
        "daily": {"time": ["2026-12-12"], "temperature_2m_max": [%3], "temperature_2m_min": [%4],
                  "sunrise": [null], "sunset": [null], "weather_code": [%2]}})")
        .arg(temperature)
        .arg(code)
        .arg(high)
        .arg(low)
        .toUtf8();
}

// The fake server returns these five places whatever was searched for, so the tests can count on
// five rows. Two share the name Paris, Pardubice has no country, and Parma at index 2 is the one
// the settings test clicks.
const QByteArray parisResults = R"({"results": [
    {"name": "Paris", "country": "France", "latitude": 48.85341, "longitude": 2.3488},
    {"name": "Paris", "country": "United States", "latitude": 33.66094, "longitude": -95.55551},
    {"name": "Parma", "country": "Italy", "latitude": 44.79935, "longitude": 10.32618},
    {"name": "Paramaribo", "country": "Suriname", "latitude": 5.86638, "longitude": -55.16682},
    {"name": "Pardubice", "latitude": 50.04075, "longitude": 15.77659}]})";

// Fixture shared by the view tests. It holds at most one view and one fixture model at a time;
// tests that need several run through them in turn, deleting the view in between.
class WeatherViewsTest : public testing::Test {
protected:
    // Members are built before this body runs, so the server already has its URL. The addresses go
    // into the defaults here, ahead of any model that is built from them.
    WeatherViewsTest()
    {
        pointWeatherServices(defaults, server.url());
    }
    // Runs before the members are destroyed, so a view left over from a test that stopped early
    // still goes before the fixture's model. A view with a QObject parent is left to that parent.
    ~WeatherViewsTest() override
    {
        if (view && !view->parent())
            delete view;
    }

    // A weather model whose first forecast is `answer` (held open when none), with that answer applied.
    WeatherModel& weatherWith(std::optional<Reply> answer)
    {
        // Replaces the handler of any earlier call and keeps its own copy of the answer. A search
        // gets the fixed places, a forecast for London's latitude gets the answer under test, and
        // anything else gets 14.2 degrees, which is why choosing Parma later shows 14°. An empty
        // optional leaves the request open.
        server.setHandler([answer](const QString& target) -> std::optional<Reply> {
            if (target.startsWith("/v1/search"))
                return Reply{200, parisResults};
            if (target.startsWith("/v1/forecast") && target.contains("latitude=51.5074"))
                return answer;
            return Reply{200, forecast(14.2, 3, 15, 8)};
        });
        // Construction alone sends the first request; nothing here calls fetch(). The assignment
        // destroys the previous model, so no view may still be showing it.
        weather = std::make_unique<WeatherModel>(defaults, clock, scheduler, "weatherPlace", WeatherModel::london());
        // Attached before the event loop runs again, so the end of the transfer just started is
        // counted. Tests that wait for further transfers count on from this one.
        finished = std::make_unique<QSignalSpy>(weather.get(),
                                                &WeatherModel::transferEnded);
        // With an answer, the model has dealt with it when this returns. Without one no end will
        // come, so it is enough that the request has reached the server.
        if (answer)
            EXPECT_TRUE(finished->wait(5000));
        else
            EXPECT_TRUE(server.waitForRequests(1));
        return *weather;
    }

    // Built apart: each case shows a model of its own (loading, failed, several places), where a bar's context holds one.
    QQuickItem* show(const QString& type, const QVariantMap& properties, const QString& screenshot, QSize size)
    {
        // Overwrites the pointer without deleting the old view, which is the caller's job. A
        // failed load returns null and leaves the previous value of rendered in place.
        view = harness.load(type, properties);
        if (view)
            rendered = harness.render(view, screenshot, size);
        return view;
    }
    // Searches the items as drawn: a repeated or flicked item's owner is not always its parent item.
    QQuickItem* find(const QString& name) const { return itemNamed(view, name); }
    // Gives a marker for an absent item, so that a missing item and an empty text fail
    // differently. Hidden items are read too: a text can match here while isShown() is false.
    QString text(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    // An absent item counts as not shown. isVisible() also takes the ancestors into account, so an
    // item inside a hidden parent is not shown either.
    bool isShown(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    // Clicks the centre of the item, mapped from its own coordinates to the window's. The item
    // must exist and be laid out already, or the click lands somewhere else.
    void click(QQuickItem* item) const
    {
        QTest::mouseClick(view->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Saves the window the view is already shown in, as it is now.
    void snapshot(const char* name) const
    {
        // A frame of the view as it is now before the picture.
        QTest::qWait(50);
        EXPECT_TRUE(view->window()->grabWindow().save(
            ViewHarness::screenshotPath(QString::fromLatin1(name) + QStringLiteral(".png"))));
    }
    // Sends one key click per character to the window, which passes it to the item with focus.
    // Wait for the search field to have focus before calling this. Plain ASCII only, since the
    // text is walked byte by byte.
    void type(const char* text) const
    {
        for (const char* key = text; *key; ++key)
            QTest::keyClick(view->window(), *key);
    }
    // Returns the result rows from top to bottom. The children are filtered by name because the
    // container may hold other items, and sorted by y because child order need not be the order on
    // screen. Rows not yet laid out can share the same y, and their order is then arbitrary.
    QList<QQuickItem*> results() const
    {
        QList<QQuickItem*> rows;
        for (QQuickItem* child : find("results")->childItems()) {
            if (child->objectName() == "result")
                rows.append(child);
        }
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return rows;
    }

    // Declaration order is also lifetime order: the server, defaults, clock and scheduler come
    // before the models built on them and are destroyed after them. The scheduler takes the
    // clock's address, so the clock has to precede it.
    FakeWebServer server;
    FakeUserDefaults defaults;
    FakeClock clock;
    FakeScheduler scheduler{&clock};
    std::unique_ptr<WeatherModel> weather;
    std::unique_ptr<QSignalSpy> finished;
    WorldClockZones zones{defaults};
    // Made last and so destroyed first: the view goes before the models it reads.
    ViewHarness harness;
    // Reset to null after each delete, as the destructor would otherwise delete the same view
    // again.
    QQuickItem* view = nullptr;
    // What the harness returned for the last successful load; the tests check just that it is not
    // empty.
    QString rendered;
};

TEST_F(WeatherViewsTest, WeatherTileInSunAndRain)
{
    struct Case {
        const char* screenshot;
        QByteArray answer;
        const char* temperature;
        const char* highLow;
    };
    // The figures sit on the edges of rounding. Halves go away from zero, so 21.5 gives 22, 8.5
    // gives 9 and -0.5 gives -1, while -0.4 has to read 0° and not -0°.
    const Case cases[] = {
        {"weather-tile-sunny", forecast(21.5, 0, 17.2, 8.5), "22°", "H 17°  L 9°"},
        {"weather-tile-rain", forecast(-0.4, 63, 0.5, -0.5), "0°", "H 1°  L -1°"},
    };
    for (const Case& c : cases) {
        WeatherModel& model = weatherWith(Reply{200, c.answer});
        // A null view would be dereferenced below, so the test stops here and prints the harness
        // messages that tell why loading failed.
        ASSERT_NE(show("WeatherWidget", {{"weather", QVariant::fromValue(&model)}}, QString::fromLatin1(c.screenshot),
                       QSize(128, 56)),
                  nullptr)
            << harness.messages().join('\n').toStdString();
        EXPECT_FALSE(rendered.isEmpty());
        EXPECT_EQ(view->size(), QSizeF(128, 56));
        EXPECT_EQ(text("placeName"), "London");
        EXPECT_EQ(text("temperature"), QString::fromUtf8(c.temperature));
        EXPECT_TRUE(isShown("highLow"));
        EXPECT_EQ(text("highLow"), QString::fromUtf8(c.highLow));
        // The next round replaces the model this view reads.
        delete view;
        view = nullptr;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Whatever became of the request, the weather tile and the hourly tile beside it say it in the
// same few words, whole, status and all; neither waits for a forecast that is not coming.
TEST_F(WeatherViewsTest, EveryOutcomeIsToldWholeOnTheTiles)
{
    for (const int status : {401, 403, 404, 429, 500, 502, 503, 799}) {
        SCOPED_TRACE(status);
        // The hourly tile of the previous round is still up and reads the model that weatherWith()
        // is about to replace. In the first round this deletes null, which does nothing.
        delete view;
        view = nullptr;
        WeatherModel& failed = weatherWith(Reply{status, "no"});
        ASSERT_TRUE(failed.isOffline());
        // The expected words come from the same label() for a completed attempt with this status,
        // so this test checks that the tiles pass them on whole. The literal wording for 503 is
        // checked in the next test.
        const QString words = pellandrine::WebAttempt{pellandrine::WebOutcome::complete, status, {}}.label();
        ASSERT_NE(show("WeatherWidget", {{"weather", QVariant::fromValue(&failed)}}, "weather-tile-outcome", QSize(128, 56)),
                  nullptr)
            << harness.messages().join('\n').toStdString();
        EXPECT_EQ(text("offline"), words);
        // A Text item reports truncated when it had to cut its content, so this fails if the words
        // outgrow the tile.
        EXPECT_FALSE(find("offline")->property("truncated").toBool());
        delete view;
        view = nullptr;
        ASSERT_NE(show("HourlyWidget", {{"weather", QVariant::fromValue(&failed)}}, "weather-hourly-outcome", QSize(236, 56)),
                  nullptr)
            << harness.messages().join('\n').toStdString();
        EXPECT_EQ(text("problem"), words);
        // The item must not exist at all; being hidden would not be enough.
        EXPECT_EQ(find("loading"), nullptr) << "no forecast is on its way";
    }
    delete view;
    view = nullptr;
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(WeatherViewsTest, WeatherTileBeforeAndWithoutAForecast)
{
    // Loading: the request is still out.
    WeatherModel& loading = weatherWith(std::nullopt);
    // The dash stands in for the temperature while nothing has arrived, and the high and low stay
    // hidden.
    ASSERT_NE(show("WeatherWidget", {{"weather", QVariant::fromValue(&loading)}}, "weather-tile-loading", QSize(128, 56)),
              nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("placeName"), "London");
    EXPECT_EQ(text("temperature"), QString::fromUtf8("—"));
    EXPECT_FALSE(isShown("highLow"));
    delete view;
    view = nullptr;

    // No data: the service failed, and a long place name is cut on its one line.
    WeatherModel& failed = weatherWith(Reply{503, "<html>unavailable</html>"});
    // Latitude 53.22 does not match London's in the handler and would get the ordinary forecast;
    // the next call has London's coordinates under the long name and so gets the 503.
    failed.setPlace({"Llanfairpwllgwyngyll-gogerychwyrndrobwll", "United Kingdom", 53.22, -4.2});
    failed.setPlace({"Llanfairpwllgwyngyll-gogerychwyrndrobwll", "United Kingdom", 51.5074, -0.1278});
    // Three ends are expected: one from construction and one for each setPlace().
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished->size() >= 3; }, 5000));
    ASSERT_NE(show("WeatherWidget", {{"weather", QVariant::fromValue(&failed)}}, "weather-tile-no-data", QSize(128, 56)),
              nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("temperature"), QString::fromUtf8("—"));
    EXPECT_FALSE(isShown("highLow"));
    // No figures at all: the tile says what became of the request in their place, not a still sky
    // and a dash.
    EXPECT_FALSE(isShown("temperature"));
    EXPECT_TRUE(isShown("failureSymbol"));
    EXPECT_TRUE(isShown("offline"));
    EXPECT_EQ(text("offline"), "Unavailable 503");
    EXPECT_FALSE(find("offline")->property("truncated").toBool());
    QQuickItem* name = find("placeName");
    EXPECT_TRUE(name->property("truncated").toBool());
    EXPECT_EQ(name->width(), 70);
    // The name's right edge, in the view's coordinates, may reach 122 at most, which keeps 6
    // pixels free at the edge of the 128 wide tile.
    EXPECT_LE(name->mapToItem(view, QPointF(name->width(), 0)).x(), 128 - 6);
    // A place's name comes from the geocoding service: markup in it is shown as text, never rendered.
    failed.setPlace({"B", std::nullopt, 51.5, -0.13});
    // The width of a single B is the yardstick. Shown as text, the marked up name has eight
    // characters and is well over three times as wide; rendered as markup it would be one bold B,
    // about as wide as the plain one.
    const qreal plain = name->property("contentWidth").toReal();
    failed.setPlace({"<b>B</b>", std::nullopt, 51.5, -0.13});
    EXPECT_GT(name->property("contentWidth").toReal(), 3 * plain);
    delete view;
    view = nullptr;

    // An answer that is no forecast: the pane says so beside the figures it keeps.
    WeatherModel& unreadable = weatherWith(Reply{200, "<html>gateway</html>"});
    // The place chosen above is stored: London again, whose forecast is the answer that is none.
    unreadable.setPlace(WeatherModel::london());
    // isOffline() is also true when the service did answer but the answer was no use, as with this
    // page sent with status 200. The transfer weatherWith() waited for was for the stored place at
    // latitude 51.5, which does not match London's and so brought proper figures.
    ASSERT_TRUE(QTest::qWaitFor([&] { return unreadable.isOffline(); }, 5000));
    ASSERT_NE(show("WeatherSettings", {{"weather", QVariant::fromValue(&unreadable)}}, "weather-settings-unreadable",
                   QSize(308, 266)),
              nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_TRUE(isShown("temperature"));
    EXPECT_FALSE(isShown("failureSymbol"));
    EXPECT_TRUE(text("offline").startsWith(QString::fromUtf8("Unreadable · figures from ")))
        << text("offline").toStdString();
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(WeatherViewsTest, WorldClockTileShowsEachChosenCity)
{
    ASSERT_NE(show("WorldClockWidget", {{"zones", QVariant::fromValue(&zones)}}, "world-clock-tile", QSize(100, 56)),
              nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(rendered.isEmpty());
    EXPECT_EQ(view->size(), QSizeF(100, 56));
    // The expected times are worked out from the view's own moment, so a minute turning over
    // during the test cannot make them differ.
    const QDateTime now = view->property("now").toDateTime();
    EXPECT_EQ(text("time-NYC"), TimeOfDay::shortTime(now, QLocale(), QTimeZone("America/New_York")));
    EXPECT_EQ(text("time-LDN"), TimeOfDay::shortTime(now, QLocale(), QTimeZone("Europe/London")));

    // A new choice shows at once; zones the table lacks draw nothing.
    zones.setIdentifiers({"Asia/Tokyo", "Europe/Rome"});
    // A city no longer chosen loses its item altogether, and the change is visible without running
    // the event loop.
    EXPECT_EQ(find("time-NYC"), nullptr);
    EXPECT_NE(find("time-TYO"), nullptr);
    zones.setIdentifiers({"Europe/Rome"});
    EXPECT_EQ(find("time-TYO"), nullptr);
    // The tile keeps its size even with no city left to draw.
    EXPECT_EQ(view->size(), QSizeF(100, 56));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST(TimeOfDayTest, TimesInAZoneOrTheSystemsZone)
{
    const QDateTime halfPastMidnight(QDate(2026, 1, 5), QTime(0, 30), QTimeZone::utc());
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Tokyo is nine hours ahead, so 00:30 UTC is 9:30 there. simplified() turns whatever space the
    // locale puts before AM, possibly a narrow no-break one, into a plain space.
    EXPECT_EQ(TimeOfDay::shortTime(halfPastMidnight, us, TimeOfDay::zoneNamed("Asia/Tokyo")).simplified(),
              QStringLiteral("9:30 AM"));
    // An unknown zone name falls back to the system's zone and does not yield an invalid one.
    EXPECT_EQ(TimeOfDay::zoneNamed("Mars/Olympus"), QTimeZone::systemTimeZone());
    EXPECT_EQ(TimeOfDay::zoneNamed(""), QTimeZone::systemTimeZone());
    const QDateTime afternoon(QDate(2026, 1, 5), QTime(15, 5), QTimeZone::utc());
    // On a 12-hour clock the hour carries its day period and no leading zero.
    EXPECT_EQ(TimeOfDay::hour(afternoon, us, QTimeZone::utc()).simplified(), "3 PM");
    // Three hours before 15:05 is 12:05, and noon on a 12-hour clock is 12 PM, not 0 PM.
    EXPECT_EQ(TimeOfDay::hour(afternoon.addSecs(-3 * 3600), us, QTimeZone::utc()).simplified(), "12 PM");
    EXPECT_EQ(TimeOfDay::hour(afternoon, QLocale(QLocale::German, QLocale::Germany), QTimeZone::utc()), "15");
    EXPECT_EQ(TimeOfDay::shortTime(afternoon, QLocale(QLocale::German, QLocale::Germany), QTimeZone::utc()), "15:05");
    // New York keeps summer time in July.
    const QDateTime july(QDate(2026, 7, 1), QTime(16, 0), QTimeZone::utc());
    // Summer time puts New York four hours behind, so 16:00 UTC is 12:00; the winter offset of
    // five hours would give 11:00.
    EXPECT_EQ(TimeOfDay::shortTime(july, QLocale(QLocale::German, QLocale::Germany),
                                   TimeOfDay::zoneNamed("America/New_York")),
              "12:00");
}

TEST_F(WeatherViewsTest, WeatherSettingsSearchAndChooseAPlace)
{
    WeatherModel& model = weatherWith(Reply{200, forecast(17.5, 2, 21, 12)});
    ASSERT_NE(show("WeatherSettings", {{"weather", QVariant::fromValue(&model)}}, "weather-settings", QSize(308, 266)),
              nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("temperature"), QString::fromUtf8("18°"));
    EXPECT_EQ(text("placeLine"), "London, United Kingdom");
    EXPECT_EQ(text("highLow"), QString::fromUtf8("H 21°  L 12°"));
    // Showing the pane searches nothing.
    EXPECT_EQ(server.requests().size(), 1);

    // The search has the keyboard as soon as the pane shows.
    QQuickItem* field = find("searchField");
    // Focus depends on the window becoming active, which happens through the event loop, so it is
    // waited for. Keys typed earlier would be lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 2000)) << "the search field has no keyboard";
    type("Par");
    ASSERT_TRUE(QTest::qWaitFor([&] { return results().size() == 5; }, 5000));
    // Looks at the last request, so a search sent for a shorter text on the way to Par does not
    // matter.
    EXPECT_TRUE(server.requests().last().startsWith("/v1/search?name=Par&count=6&language=en"));
    snapshot("weather-settings-results");

    // One letter empties the list.
    QTest::keyClick(view->window(), Qt::Key_Backspace);
    // The first backspace leaves Pa and this one leaves P, too short to search for. The list is
    // checked right after, with no wait, so it has to empty at once.
    QTest::keyClick(view->window(), Qt::Key_Backspace);
    EXPECT_TRUE(results().isEmpty());
    // Completes the remaining P to Par again, which brings the five rows back.
    type("ar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return results().size() == 5; }, 5000));

    // A click makes the city the place, empties the field and the list, and fetches its weather.
    ASSERT_TRUE(QTest::qWaitFor([&] { return results().at(2)->y() > 0; }, 2000));
    // The wait above makes sure the rows have been laid out. Until then they may all sit at y 0,
    // and index 2 could be any of them.
    click(results().at(2));
    EXPECT_EQ(text("placeLine"), "Parma, Italy");
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_TRUE(results().isEmpty());
    // The choice is stored as soon as it is made, before its forecast arrives, so a model built
    // later from the same defaults starts with Parma.
    EXPECT_EQ(WeatherModel::Place::fromData(defaults.data("weatherPlace"))->name, "Parma");
    // Parma's latitude falls through to the handler's ordinary forecast of 14.2 degrees.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("temperature") == QString::fromUtf8("14°"); }, 5000));

    // °F refetches in the new unit.
    click(find("unitPicker-1"));
    // The unit changes with the click, while the request that carries it goes out later and is
    // waited for.
    EXPECT_TRUE(model.usesFahrenheit());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().last().contains("temperature_unit=fahrenheit"); }, 5000));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(WeatherViewsTest, WeatherSettingsBeforeTheFirstForecast)
{
    WeatherModel& model = weatherWith(std::nullopt);
    // The handler from weatherWith() would answer Pardubice with the ordinary forecast, so it is
    // replaced before the place changes by one that leaves requests open.
    server.setHandler([](const QString&) { return std::optional<Reply>(); });
    model.setPlace({"Pardubice", std::nullopt, 50.04075, 15.77659});
    ASSERT_NE(show("WeatherSettings", {{"weather", QVariant::fromValue(&model)}}, "weather-settings-empty",
                   QSize(308, 266)),
              nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("temperature"), QString::fromUtf8("—"));
    // A place without a country is shown by its name alone, with no trailing comma.
    EXPECT_EQ(text("placeLine"), "Pardubice");
    EXPECT_FALSE(isShown("highLow"));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Offline, the tile and the pane say so, and since when the figures they keep are; a place search
// says it could not reach the service rather than listing nothing.
TEST_F(WeatherViewsTest, OfflineTheTileAndThePaneSaySo)
{
    // Separate defaults, so that pointing them at an address where nothing should answer leaves
    // the fixture's server in use for the later parts of this test.
    FakeUserDefaults nowhere;
    pointWeatherServices(nowhere, QUrl("http://127.0.0.1:1"));
    WeatherModel unreachable(nowhere, clock, scheduler, "weatherPlace", WeatherModel::london());
    QSignalSpy ended(&unreachable, &WeatherModel::transferEnded);
    ASSERT_TRUE(ended.wait(5000));
    ASSERT_NE(show("WeatherWidget", {{"weather", QVariant::fromValue(&unreachable)}}, "weather-tile-offline", QSize(128, 56)),
              nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("placeName"), "London");
    EXPECT_TRUE(isShown("offline"));
    EXPECT_EQ(text("offline"), "Offline");
    EXPECT_FALSE(isShown("highLow"));
    delete view;
    view = nullptr;

    ASSERT_NE(show("WeatherSettings", {{"weather", QVariant::fromValue(&unreachable)}}, "weather-settings-offline",
                   QSize(308, 266)),
              nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("offline"), "Offline · no forecast yet");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("searchField")->hasActiveFocus(); }, 2000));
    type("Paris");
    ASSERT_TRUE(QTest::qWaitFor([&] { return isShown("searchFailure"); }, 5000));
    // The reason after the colon depends on the network error, so just the fixed beginning is
    // compared.
    EXPECT_TRUE(text("searchFailure").startsWith("The weather service cannot be reached: ")) << text("searchFailure").toStdString();
    EXPECT_TRUE(results().isEmpty());
    snapshot("weather-settings-offline-search");
    delete view;
    view = nullptr;

    // Figures that came once, then none: they stay, with their time.
    int served = 0;
    // The first request gets figures; later ones stay open until the model gives up on them.
    server.setHandler([&served](const QString&) -> std::optional<Reply> {
        if (served++ == 0)
            return Reply{200, forecast(21.5, 0, 17.2, 8.5)};
        return std::nullopt;
    });
    WeatherModel stale(defaults, clock, scheduler, "weatherPlace", WeatherModel::london());
    QSignalSpy staleEnded(&stale, &WeatherModel::transferEnded);
    ASSERT_TRUE(staleEnded.wait(5000));
    // Shortened after the first forecast has come, so the cut applies to the next transfer, which
    // then ends well within the five seconds waited for below.
    stale.setTransferTimeout(std::chrono::milliseconds(300));
    // Two hours pass between the kept figures and the failed attempt, so the time shown with them
    // lies clearly in the past.
    clock.advance(2 * 3600);
    stale.fetch();
    ASSERT_TRUE(staleEnded.wait(5000));
    ASSERT_TRUE(stale.isOffline());
    ASSERT_NE(show("WeatherWidget", {{"weather", QVariant::fromValue(&stale)}}, "weather-tile-no-answer-in-time",
                   QSize(128, 56)),
              nullptr)
        << harness.messages().join('\n').toStdString();
    // The timeout leaves the earlier 21.5 degrees in place, rounded to 22.
    EXPECT_EQ(text("temperature"), QString::fromUtf8("22°"));
    // The words, with the time beside them where it fits; the pane has both.
    EXPECT_TRUE(text("offline").startsWith("Timed out")) << text("offline").toStdString();
    EXPECT_FALSE(find("offline")->property("truncated").toBool());
    EXPECT_TRUE(stale.offlineText().startsWith("Timed out · figures from ")) << stale.offlineText().toStdString();
    delete view;
    view = nullptr;

    // A service gone, the short word leaves room for the time.
    auto gone = std::make_unique<FakeWebServer>();
    // A server of its own, so it can be taken down in the middle of the test without touching the
    // fixture's.
    gone->setHandler([](const QString&) { return Reply{200, forecast(21.5, 0, 17.2, 8.5)}; });
    FakeUserDefaults goneDefaults;
    pointWeatherServices(goneDefaults, gone->url());
    WeatherModel unreached(goneDefaults, clock, scheduler, "weatherPlace", WeatherModel::london());
    QSignalSpy unreachedEnded(&unreached, &WeatherModel::transferEnded);
    ASSERT_TRUE(unreachedEnded.wait(5000));
    // Goes down after the first forecast has arrived and before the next fetch, so the model has
    // figures to keep when the service can no longer be reached.
    gone.reset();
    unreached.fetch();
    ASSERT_TRUE(unreachedEnded.wait(5000));
    ASSERT_TRUE(unreached.isOffline());
    ASSERT_NE(show("WeatherWidget", {{"weather", QVariant::fromValue(&unreached)}}, "weather-tile-offline-figures",
                   QSize(128, 56)),
              nullptr)
        << harness.messages().join('\n').toStdString();
    // The tile shows the short offlineLabel(), as opposed to the fuller offlineText() checked
    // above for the timeout.
    EXPECT_EQ(text("offline"), unreached.offlineLabel());
    EXPECT_TRUE(text("offline").startsWith(QString::fromUtf8("Offline · "))) << text("offline").toStdString();
    EXPECT_FALSE(find("offline")->property("truncated").toBool()) << "the time fits the tile";
    // Before the models made here go.
    delete view;
    // The fixture's destructor runs after this test's local models are gone, too late for a view
    // that still reads them, so the view is deleted and cleared here.
    view = nullptr;
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(WeatherViewsTest, WorldClockSettingsPickTheTwoCities)
{
    ASSERT_NE(show("WorldClockSettings", {{"zones", QVariant::fromValue(&zones)}}, "world-clock-settings",
                   QSize(308, 106)),
              nullptr)
        << harness.messages().join('\n').toStdString();
    QQuickItem* first = find("city0");
    QQuickItem* second = find("city1");
    ASSERT_TRUE(first && second);
    // With nothing stored, the two rows start at New York and London.
    EXPECT_EQ(first->property("displayText").toString(), "New York");
    EXPECT_EQ(second->property("displayText").toString(), "London");

    // Tokyo in the second row: open the list and pick it.
    QMetaObject::invokeMethod(second, "activated", Q_ARG(int, 8));
    // The signal was raised directly with row 8, without opening the list, so the test depends on
    // Tokyo keeping that position. The first row's city must survive a change to the second.
    EXPECT_EQ(zones.identifiers(), QStringList({"America/New_York", "Asia/Tokyo"}));
    // The choice is also written to the defaults, in the same order as the rows.
    EXPECT_EQ(defaults.stringList("worldClockZones"), zones.identifiers());
    EXPECT_EQ(second->property("displayText").toString(), "Tokyo");

    // An entry the table lacks shows no city.
    zones.setIdentifiers({"Europe/Rome"});
    // Rome is missing from the table, so the first row is blank; the second is blank because the
    // list now holds a single entry. Both rows follow the model even after a pick by hand.
    EXPECT_EQ(first->property("displayText").toString(), "");
    EXPECT_EQ(second->property("displayText").toString(), "");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
