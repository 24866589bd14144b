/*
 * Checks the weather tiles from the network answer to the text on screen. A forecast is built as
 * JSON around the current time, a local fake web server returns it, a WeatherModel fetches and
 * parses it, and the context hands that model to a WidgetView whose items are then read by name.
 * Other tests skip this path and give a tile component its values directly, to cover states that
 * are easier to write down than to fetch. The model has to be in place before its tile is shown,
 * and a view has to be gone before the model it reads is replaced. Nearly all expected numbers
 * follow from the values set in forecastAnswer.
 */
#include "support/FakePlatform.h"
#include "support/FakeWeatherServices.h"
#include "support/FakeWebServer.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "shell/WidgetContext.h"
#include "extras/ExtraModels.h"
#include "dock/AppModel.h"
#include "time/UserLocale.h"
#include "weather/WeatherModel.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvelle;
using namespace testing_support;
using Reply = FakeWebServer::Reply;

namespace {

// The tiles' own timelines run on the system clock, so the forecasts here are built around it.
QDateTime wholeQuarterNow()
{
    // Rounds down to a multiple of 900 seconds, the start of the running quarter of an hour:
    // 10:52:30 becomes 10:45:00.
    const qint64 seconds = QDateTime::currentSecsSinceEpoch();
    return QDateTime::fromSecsSinceEpoch(seconds - seconds % 900, QTimeZone::utc());
}

// Writes the time without seconds or offset, so the reader has to learn the offset elsewhere; the
// answers state it as zero. An invalid date gives an empty string, which is what tests passing {}
// for sunrise and sunset send.
QString localText(const QDateTime& date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
}

// A forecast answer at UTC+0: `hours` hourly entries from now, `days` days from today, rain of
// `millimeters` in the quarters from now, and the sun up from `sunrise` to `sunset`.
QJsonObject forecastAnswer(int hours, int days, const QList<double>& millimeters, const QDateTime& sunrise,
                           const QDateTime& sunset, double windDirection)
{
    const QDateTime quarter = wholeQuarterNow();
    // Integer division drops the part of the hour that has passed. Hours therefore start at the
    // current full hour while quarters start at the current quarter: at 10:52 the lists begin at
    // 10:00 and 10:45.
    const QDateTime hour = QDateTime::fromSecsSinceEpoch(quarter.toSecsSinceEpoch() / 3600 * 3600, QTimeZone::utc());
    QJsonArray hourTimes, hourTemperatures, hourCodes, hourChances;
    for (int i = 0; i < hours; ++i) {
        hourTimes.append(localText(hour.addSecs(3600LL * i)));
        // The halves are chosen to show rounding in both directions from zero: the first hour is
        // 2.5 and the second -2.5, expected on the tile as 3° and -3°. Later hours go on with 4.5,
        // 5.5 and so on.
        hourTemperatures.append(i == 1 ? -2.5 : 2.5 + i);
        hourCodes.append(i % 2 == 0 ? 0 : 63);
        hourChances.append(20);
    }
    QJsonArray dayTimes, highs, lows, dayCodes, sunrises, sunsets, uvMaxima;
    for (int i = 0; i < days; ++i) {
        dayTimes.append(hour.date().addDays(i).toString(Qt::ISODate));
        // The first day also sits on halves, 21.5 and -0.5, for the same reason. Later days get
        // plain whole numbers, 16 and 6 for the second.
        highs.append(i == 0 ? 21.5 : 15 + i);
        lows.append(i == 0 ? -0.5 : 5 + i);
        dayCodes.append(i % 3 == 0 ? 2 : 61);
        // Every day carries the same sunrise and sunset, date included, so tests that look at the
        // sun should go by the first day only.
        sunrises.append(localText(sunrise));
        sunsets.append(localText(sunset));
        uvMaxima.append(6.4);
    }
    QJsonArray quarterTimes, precipitation;
    for (int i = 0; i < millimeters.size(); ++i) {
        quarterTimes.append(localText(quarter.addSecs(900LL * i)));
        precipitation.append(millimeters.at(i));
    }
    QJsonObject root{
        {"utc_offset_seconds", 0},
        {"current", QJsonObject{{"temperature_2m", 14.2}, {"weather_code", 3}, {"apparent_temperature", 12.4},
                                {"relative_humidity_2m", 81}, {"dew_point_2m", 9}, {"uv_index", 2.5},
                                {"wind_speed_10m", 12.5}, {"wind_direction_10m", windDirection}}},
        {"hourly", QJsonObject{{"time", hourTimes}, {"temperature_2m", hourTemperatures}, {"weather_code", hourCodes},
                               {"precipitation_probability", hourChances}}},
        {"daily", QJsonObject{{"time", dayTimes}, {"temperature_2m_max", highs}, {"temperature_2m_min", lows},
                              {"weather_code", dayCodes}, {"sunrise", sunrises}, {"sunset", sunsets},
                              {"uv_index_max", uvMaxima}}},
    };
    // Without amounts the whole quarters section is left out, as opposed to being sent with empty
    // lists. That is how a test gets a forecast in which the rain tile has nothing to draw.
    if (!millimeters.isEmpty())
        root.insert("minutely_15", QJsonObject{{"time", quarterTimes}, {"precipitation", precipitation}});
    return root;
}

QByteArray body(const QJsonObject& object)
{
    return QJsonDocument(object).toJson();
}

// Owns the server, the fakes, the context and the one tile under test. The helpers read from the
// view shown last, so each call of show() or tile() changes what text(), colorOf() and shown()
// refer to.
class WeatherDetailTilesTest : public testing::Test {
protected:
    WeatherDetailTilesTest()
    {
        // The server's address has to be in the defaults before a weather model is made, since the
        // models look up there where to send their requests.
        pointWeatherServices(fakes.defaults(), server.url());
        // The handler reads the two answer members when a request arrives, so a test can change
        // them later without installing a new handler. The air quality reply is fixed, and the
        // second city is recognised by the latitude of New York. As long as secondCityAnswer is
        // unset the handler returns no reply for it, which one test uses as the time before the
        // first answer.
        server.setHandler([this](const QString& target) -> std::optional<Reply> {
            if (target.startsWith("/v1/air-quality"))
                return Reply{200, R"({"current": {"us_aqi": 42, "european_aqi": 28, "pm2_5": 9.6}})"};
            if (target.startsWith("/v1/forecast") && target.contains("latitude=40.7128"))
                return secondCityAnswer;
            return answer;
        });
        // The second city's model is the extras' own, made at the first read.
        context.adoptExtras(std::make_unique<ExtraModels>(ExtraModels::Services{
            *p.defaults, *p.clock, *p.scheduler, *p.wakeTimers, *p.sounds, *p.paths, *p.log}));
    }
    ~WeatherDetailTilesTest() override
    {
        // Runs before the members are destroyed, so the tile goes while its models still exist. A
        // view with a parent is left to that parent, which would otherwise delete it again.
        if (view && !view->parent())
            delete view;
    }

    // The main model with its first answer applied.
    void weatherAnswering(const QJsonObject& forecast)
    {
        // The shown tile reads the model this one replaces.
        delete view;
        // show() and the destructor delete this pointer as well, so it must not be left dangling.
        view = nullptr;
        // The reply is stored before the model is made, because the model starts its first
        // transfer without being told to. The spy below is connected right after construction,
        // before the event loop can run.
        answer = Reply{200, body(forecast)};
        auto model = std::make_unique<WeatherModel>(fakes.defaults(), fakes.clock(), fakes.scheduler(),
                                                    WeatherModel::mainPlaceKey, WeatherModel::london());
        QSignalSpy finished(model.get(), &WeatherModel::transferEnded);
        EXPECT_TRUE(finished.wait(5000));
        // The plain pointer is taken before ownership moves to the context. It stays usable until
        // the next model is adopted in its place.
        weather = model.get();
        context.adoptWeather(std::move(model));
    }

    // Built apart: the tiles' looks for forecasts handed to them; the bar's WidgetView is checked below.
    // Shows `type` with `properties` in a window of its own size.
    QQuickItem* show(const QString& type, const QVariantMap& properties, const QString& screenshot)
    {
        // Deleting the former tile first keeps a single one alive, and deleting null on the first
        // call does nothing. The result is stored in the member before it is checked, so a failed
        // load leaves null there and not an old pointer.
        delete view;
        view = harness.load(type, properties);
        if (!view)
            return nullptr;
        const QSize size(int(view->implicitWidth()), int(view->implicitHeight()));
        view->setSize(size);
        // A tile that loads but renders to nothing is reported as null as well, so one ASSERT_NE
        // covers both failures. The view itself stays in the member and is deleted as usual.
        return harness.render(view, screenshot, size, QStringLiteral("#1c1c1e"), 120).isEmpty() ? nullptr : view;
    }
    // Goes through the WidgetView as the bar does, so the tile is picked by its widget name and
    // takes its values from the models in the context. With isPreview it appears as in the
    // gallery.
    QQuickItem* tile(const QString& widget, const QString& screenshot, bool isPreview = false)
    {
        return show("WidgetView",
                    {{"widget", widget}, {"context", QVariant::fromValue(&context)}, {"isPreview", isPreview}},
                    screenshot);
    }
    // An absent item reads as "<missing>", so a wrong name fails the comparison with a telling
    // value instead of crashing.
    QString text(const QString& name) const
    {
        QQuickItem* item = itemNamed(view, name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    QColor colorOf(const QString& name, const char* property = "tint") const
    {
        QQuickItem* item = itemNamed(view, name);
        return item ? item->property(property).value<QColor>() : QColor();
    }
    // Leaves out hidden items and sorts the rest by their place in the scene, not by their place
    // in the item tree. Index 0 is thus the leftmost column, and scene coordinates make items with
    // different parents comparable.
    QList<QQuickItem*> shown(const QString& name) const
    {
        QList<QQuickItem*> items;
        for (QQuickItem* item : itemsNamed(view, name))
            if (item->isVisible())
                items.append(item);
        std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene({0, 0}).x() < b->mapToScene({0, 0}).x();
        });
        return items;
    }
    // A tile can show the right text and still report a problem, such as a binding that reads a
    // property of null. Tests call this last so that everything they did is covered.
    void expectQuiet() const
    {
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    }

    // The order of the members is part of the design: the fakes need the home directory, p refers
    // into the fakes, the app model is built from p, and the context from the app model. Moving
    // one above what it uses would read an object that is not built yet.
    FakeWebServer server;
    TempHome home;
    FakePlatform fakes{home};
    const Platform& p = fakes.platform;
    AppModel model{AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem}};
    std::optional<Reply> answer;
    std::optional<Reply> secondCityAnswer;
    // Not owned; the context holds the model. Null until weatherAnswering() or a test has adopted
    // one.
    WeatherModel* weather = nullptr;
    WidgetContext context{model};
    // Made last and so destroyed first: the views go before the models they read.
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

// Allows one step per channel for rounding between hex, fractions and animated values: #30d158
// equals #31d057 here, but not #32d158. Alpha is not compared.
bool sameColor(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1
        && std::abs(a.blue() - b.blue()) <= 1;
}

// The marker column is the index as a share of its scale: 42 of 300 is 0.14 and 28 of 100 is 0.28,
// while 350 of 300 stops at 1. A value of -1 means the marker is hidden. The last row names an
// unknown scale and is expected to be read as the US one, and fine dust is rounded, 9.6 to 10 and
// 250.5 to 251, or left out of the title when it has no value.
TEST_F(WeatherDetailTilesTest, AirQualityOnEachScale)
{
    const struct {
        const char* screenshot;
        QVariant quality;
        const char* scale;
        const char* title;
        const char* value;
        const char* label;
        const char* tint;
        double marker;
    } cases[] = {
        {"air-quality-none", QVariant(), "us", "US AQI", "—", "Loading…", "#98989d", -1},
        {"air-quality-us-42", QVariantMap{{"us", 42}, {"european", 28}, {"pm25", 9.6}}, "us", "US AQI · PM2.5 10", "42",
         "Good", "#30d158", 0.14},
        {"air-quality-eu-28", QVariantMap{{"us", 42}, {"european", 28}, {"pm25", QVariant()}}, "european", "EU AQI",
         "28", "Fair", "#ffd60a", 0.28},
        {"air-quality-us-350", QVariantMap{{"us", 350}, {"european", 90}, {"pm25", 250.5}}, "nonsense",
         "US AQI · PM2.5 251", "350", "Hazardous", "#8c1f38", 1},
    };
    for (const auto& c : cases) {
        ASSERT_NE(show("AirQualityWidget", {{"quality", c.quality}, {"scaleName", c.scale}},
                       QString::fromLatin1(c.screenshot)),
                  nullptr)
            << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 140);
        EXPECT_EQ(REQUIRED(itemNamed(view, "header"))->property("title").toString(), QString::fromUtf8(c.title))
            << c.screenshot;
        EXPECT_EQ(text("value"), QString::fromUtf8(c.value));
        EXPECT_EQ(text("label"), QString::fromUtf8(c.label));
        EXPECT_TRUE(sameColor(colorOf("header"), QColor(c.tint))) << c.screenshot << colorOf("header").name().toStdString();
        QQuickItem* marker = itemNamed(view, "marker");
        EXPECT_EQ(marker->isVisible(), c.marker >= 0);
        if (c.marker >= 0) {
            // The marker is 9 points wide on a track of 116, so its left edge moves over 107
            // points and the marker never sticks out at full scale. For 0.14 that is 14.98.
            EXPECT_NEAR(marker->x(), (116 - 9) * c.marker, 0.01);
        }
    }
    expectQuiet();
}

TEST_F(WeatherDetailTilesTest, EveryAirQualityTileFollowsTheOneScale)
{
    weatherAnswering(forecastAnswer(6, 7, {}, {}, {}, 0));
    ASSERT_NE(tile("airQuality", "air-quality-tile"), nullptr) << harness.messages().join('\n').toStdString();
    // Shown, the tile asks for figures.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("value") == "42"; }, 5000));
    EXPECT_TRUE(server.requests().last().startsWith("/v1/air-quality"));

    // Loaded beside the first tile through the harness directly, because show() would delete the
    // first. It shares the context and must follow a choice made in the other tile.
    auto* second = harness.load("WidgetView", {{"widget", "airQuality"}, {"context", QVariant::fromValue(&context)}});
    ASSERT_NE(second, nullptr);
    // The menu's "European AQI".
    QMetaObject::invokeMethod(itemNamed(view, "airQualityTile"), "scaleChosen", Q_ARG(QString, "european"));
    EXPECT_EQ(fakes.defaults().string("airQualityScale"), "european");
    // Read without waiting. Both indices came in the same reply, so switching the scale needs no
    // new request, and both tiles have to change within the call.
    EXPECT_EQ(text("value"), "28");
    EXPECT_EQ(REQUIRED(itemNamed(second, "value"))->property("text").toString(), "28");
    delete second;
    expectQuiet();
}

TEST_F(WeatherDetailTilesTest, UVIndexLevels)
{
    // The level belongs to the rounded figure: 2.5 is shown as 3 and called Moderate, a range that
    // begins at 3. The high is rounded in the same way, 6.4 to 6 and 11.6 to 12.
    const struct {
        const char* screenshot;
        QVariant now;
        QVariant maximum;
        const char* value;
        const char* unit;
        const char* caption;
        const char* tint;
    } cases[] = {
        {"uv-2-5", 2.5, 6.4, "3", "Moderate", "Today's high 6", "#ffd60a"},
        {"uv-11-2", 11.2, 11.6, "11", "Extreme", "Today's high 12", "#bf5af2"},
        {"uv-none", QVariant(), QVariant(), "—", "", "Loading…", "#98989d"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(show("UVIndexWidget", {{"now", c.now}, {"maximum", c.maximum}}, QString::fromLatin1(c.screenshot)),
                  nullptr)
            << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 136);
        EXPECT_EQ(text("value"), QString::fromUtf8(c.value));
        EXPECT_EQ(text("unit"), QString::fromUtf8(c.unit));
        EXPECT_EQ(text("caption"), QString::fromUtf8(c.caption));
        EXPECT_TRUE(sameColor(colorOf("header"), QColor(c.tint))) << c.screenshot;
    }
    expectQuiet();
}

TEST_F(WeatherDetailTilesTest, RainBarsFromTheModelsQuarters)
{
    // 9 quarters: only 8 bars; 0.05 mm a low white bar, 0.6 mm 12 points, 2 mm and 1e308 full.
    weatherAnswering(forecastAnswer(6, 7, {0.05, 0.6, 2, 1e308, 0, 0, 0, 0.1, 5}, {}, {}, 0));
    ASSERT_NE(tile("rainSoon", "rain-wet"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->implicitWidth(), 176);
    const QList<QQuickItem*> bars = shown("bar");
    // Fatal, because the loops and lookups below index the list up to 7.
    ASSERT_EQ(bars.size(), 8);
    // The heights fit 20 points per millimetre, held between 3 and 24. So 0.6 mm gives 12, 2 mm
    // would give 40 and is cut to 24, and 0.05 mm would give 1 and is raised to 3. The huge fourth
    // amount must end at the cap as well.
    const double heights[] = {3, 12, 24, 24, 3, 3, 3, 3};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(bars.at(i)->height(), heights[i]) << i;
    // Colour tells wet from dry where height cannot. The first and the last bar are both 3 points
    // high, but 0.05 mm stays pale and 0.1 mm is already blue.
    EXPECT_TRUE(sameColor(bars.at(1)->property("color").value<QColor>(), QColor("#0a84ff")));
    EXPECT_FALSE(sameColor(bars.at(0)->property("color").value<QColor>(), QColor("#0a84ff")));
    EXPECT_TRUE(sameColor(bars.at(7)->property("color").value<QColor>(), QColor("#0a84ff")));
    EXPECT_EQ(REQUIRED(itemNamed(view, "header"))->property("symbol").toString(), "cloud.rain.fill");
    expectQuiet();
}

TEST_F(WeatherDetailTilesTest, RainBeforeAnyForecast)
{
    // No properties are given, so this is the component with its own defaults, as it stands before
    // any model has data.
    ASSERT_NE(show("RainSoonWidget", {}, "rain-none"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("title"), "No forecast");
    EXPECT_EQ(text("detail"), "Waiting for data");
    EXPECT_EQ(REQUIRED(itemNamed(view, "header"))->property("symbol").toString(), "cloud.fill");
    // The row of bars keeps its place without data: eight bars at the minimum height, not an empty
    // area.
    for (QQuickItem* bar : shown("bar"))
        EXPECT_DOUBLE_EQ(bar->height(), 3);
    EXPECT_EQ(shown("bar").size(), 8);
    expectQuiet();
}

// A forecast that does not come is not waited for on the forecast tiles: they say what became of
// the request, in the words of the weather tile beside them.
TEST_F(WeatherDetailTilesTest, ForecastTilesSayWhatBecameOfTheRequest)
{
    delete view;
    view = nullptr;
    // The body is no JSON on purpose; the message has to come from the status code. The model is
    // made by hand here because weatherAnswering() replies with status 200.
    answer = Reply{500, "boom"};
    auto model = std::make_unique<WeatherModel>(fakes.defaults(), fakes.clock(), fakes.scheduler(),
                                                WeatherModel::mainPlaceKey, WeatherModel::london());
    // The signal also ends a failed transfer, so the wait returns on the error and isOffline() can
    // be checked afterwards.
    QSignalSpy finished(model.get(), &WeatherModel::transferEnded);
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_TRUE(model->isOffline());
    weather = model.get();
    context.adoptWeather(std::move(model));
    for (const char* kind : {"dailyForecast", "hourly"}) {
        SCOPED_TRACE(kind);
        ASSERT_NE(tile(kind, QStringLiteral("%1-server-error").arg(kind)), nullptr)
            << harness.messages().join('\n').toStdString();
        EXPECT_EQ(text("problem"), "Server error 500");
        // The loading text and the problem exclude each other: once the request has failed,
        // nothing may suggest that an answer is still on its way.
        EXPECT_TRUE(shown("loading").isEmpty());
    }
    expectQuiet();
}

// The dated and figured tiles' words are English whatever the locale of times and numbers, which
// gives the order and the figures: the days' names beside "Today", the hours on a 12-hour clock
// with their day period, the percentage with the locale's space before its sign.
TEST_F(WeatherDetailTilesTest, DatedTilesInEveryLocale)
{
    // The adopted locale is shared by the whole process. The guard resets it even when a fatal
    // assertion leaves the test early, so later tests do not inherit the last locale of the list.
    const auto restore = qScopeGuard([] { UserLocale::forget(); });
    const struct {
        // The pattern must match the entire label. For en_US the gap before AM or PM may be an
        // ordinary space or the narrow no-break space U+202F, which varies with the locale data.
        // The others need two digits from 00 to 23.
        const char* locale;
        // An hour label of the hourly tile, as a pattern.
        const char* hour;
        // UTF-16 text, so that the no-break space U+00A0 before the percent sign in German and
        // French is spelled out and cannot be mistaken for a plain space.
        const char16_t* humidity;
    } locales[] = {
        {"en_US", "^(1[0-2]|[1-9])[\\s\\x{202F}](AM|PM)$", u"Humidity 81% \u00B7 Dew 9\u00B0"},
        {"de_DE", "^([01][0-9]|2[0-3])$", u"Humidity 81\u00A0% \u00B7 Dew 9\u00B0"},
        {"fr_FR", "^([01][0-9]|2[0-3])$", u"Humidity 81\u00A0% \u00B7 Dew 9\u00B0"},
        {"ja_JP", "^([01][0-9]|2[0-3])$", u"Humidity 81% \u00B7 Dew 9\u00B0"},
    };
    for (const auto& l : locales) {
        SCOPED_TRACE(l.locale);
        // Starts empty instead of copying the system environment, so the locale settings of the
        // machine running the test have no influence. Only time and numbers get the locale under
        // test; LANG stays neutral.
        QProcessEnvironment environment;
        environment.insert("LANG", "C.UTF-8");
        environment.insert("LC_TIME", QString::fromLatin1(l.locale) + ".UTF-8");
        environment.insert("LC_NUMERIC", QString::fromLatin1(l.locale) + ".UTF-8");
        // Adopted before the model and the tiles are made, so all of their labels are formed in
        // this locale.
        UserLocale::adopt(environment);
        weatherAnswering(forecastAnswer(6, 7, {}, {}, {}, 0));
        ASSERT_NE(tile("dailyForecast", QStringLiteral("forecast-%1").arg(l.locale)), nullptr)
            << harness.messages().join('\n').toStdString();
        const QList<QQuickItem*> days = shown("day");
        ASSERT_EQ(days.size(), 7);
        // The date is taken from the model rather than computed from the clock again, which keeps
        // label and expectation on the same day even around midnight. It is read in UTC, the zone
        // of the answer.
        const QDate tomorrow = weather->daily().at(1).date.toTimeZone(QTimeZone::utc()).date();
        EXPECT_EQ(REQUIRED(itemNamed(days.at(1), "dayLabel"))->property("text").toString(),
            QLocale(QLocale::English).dayName(tomorrow.dayOfWeek(), QLocale::ShortFormat));
        ASSERT_NE(tile("hourly", QStringLiteral("hourly-%1").arg(l.locale)), nullptr);
        const QList<QQuickItem*> hours = shown("hour");
        ASSERT_EQ(hours.size(), 6);
        // Starts at 1 because the first column reads "Now" and has no hour to match.
        for (int i = 1; i < hours.size(); ++i) {
            const QString label = REQUIRED(itemNamed(hours.at(i), "hourLabel"))->property("text").toString();
            EXPECT_TRUE(QRegularExpression(QString::fromLatin1(l.hour)).match(label).hasMatch()) << label.toStdString();
            // The longest labels, such as those with a day period, must fit their column without
            // being cut off.
            EXPECT_FALSE(REQUIRED(itemNamed(hours.at(i), "hourLabel"))->property("truncated").toBool());
        }
        ASSERT_NE(tile("feelsLike", QStringLiteral("feels-like-%1").arg(l.locale)), nullptr);
        EXPECT_EQ(text("detail"), QString::fromUtf16(l.humidity));
    }
    expectQuiet();
}

TEST_F(WeatherDetailTilesTest, ForecastColumns)
{
    // None, fewer than the tile has room for, and more. Ten days are cut to the seven columns, and
    // only with no day at all is the loading text visible.
    for (const int days : {0, 3, 10}) {
        weatherAnswering(forecastAnswer(6, days, {}, {}, {}, 0));
        ASSERT_NE(tile("dailyForecast", QStringLiteral("forecast-%1-days").arg(days)), nullptr)
            << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 262);
        const QList<QQuickItem*> columns = shown("day");
        EXPECT_EQ(columns.size(), std::min(days, 7));
        EXPECT_EQ(REQUIRED(itemNamed(view, "loading"))->isVisible(), days == 0);
        if (days > 0) {
            EXPECT_EQ(REQUIRED(itemNamed(columns.at(0), "dayLabel"))->property("text").toString(), "Today");
            // 21.5 becomes 22 and -0.5 becomes -1, halves going away from zero. JavaScript's
            // Math.round would turn -0.5 into zero, so this pins the rounding the tiles have to
            // use.
            EXPECT_EQ(
                REQUIRED(itemNamed(columns.at(0), "high"))->property("text").toString(), QString::fromUtf8("22°"));
            EXPECT_EQ(REQUIRED(itemNamed(columns.at(0), "low"))->property("text").toString(), QString::fromUtf8("-1°"));
        }
    }
    expectQuiet();
}

TEST_F(WeatherDetailTilesTest, FeelsLikeTint)
{
    // The tint follows the difference between the two temperatures: 16 against 18 is two degrees
    // colder and gives cyan, 20 against 18.9 is 1.1 warmer and gives orange.
    const struct {
        const char* screenshot;
        double apparent;
        double actual;
        const char* tint;
        const char* detail;
    } cases[] = {
        {"feels-like-cyan", 16, 18, "#64d2ff", "Humidity 72% · Dew 11°"},
        {"feels-like-orange", 20, 18.9, "#ff9f0a", "Humidity 72% · Dew 11°"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(show("FeelsLikeWidget",
                       {{"apparent", c.apparent}, {"actual", c.actual}, {"humidity", 72}, {"dewPoint", 11}},
                       QString::fromLatin1(c.screenshot)),
                  nullptr)
            << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 148);
        EXPECT_TRUE(sameColor(colorOf("header"), QColor(c.tint))) << c.screenshot;
        EXPECT_EQ(text("detail"), QString::fromUtf8(c.detail));
    }
    // After the loop the view is still the last case, so 20 and 18.9 are the values behind these
    // texts.
    EXPECT_EQ(text("apparent"), QString::fromUtf8("20°"));
    EXPECT_EQ(text("actual"), QString::fromUtf8("Actual 19°"));
    expectQuiet();
}

TEST_F(WeatherDetailTilesTest, SecondCityBeforeAndAfterItsFetch)
{
    weatherAnswering(forecastAnswer(6, 7, {}, {}, {}, 0));
    // The gallery draws the fixed sample and makes no model.
    ASSERT_NE(tile("secondCity", "second-city-preview", true), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("cityLine"), QString::fromUtf8("New York · 11:30"));
    EXPECT_EQ(text("temperature"), QString::fromUtf8("14°"));
    EXPECT_EQ(text("highLow"), QString::fromUtf8("H 17°  L 9°"));
    // The second city's model is made on first use. Showing the preview must not count as use, or
    // the gallery would start fetching weather for it.
    EXPECT_FALSE(context.extras()->hasSecondCity());

    // On the bar, before its first answer: the name alone, no temperature, no high and low.
    ASSERT_NE(tile("secondCity", "second-city-before"), nullptr) << harness.messages().join('\n').toStdString();
    // Showing the tile on the bar was enough to create the model, although no reply has come yet.
    EXPECT_TRUE(context.extras()->hasSecondCity());
    EXPECT_EQ(view->implicitWidth(), 138);
    EXPECT_EQ(text("cityLine"), "New York");
    EXPECT_EQ(text("temperature"), QString::fromUtf8("—"));
    EXPECT_FALSE(REQUIRED(itemNamed(view, "highLow"))->isVisible());

    // After it: its own weather and the place's time.
    secondCityAnswer = Reply{200, body(forecastAnswer(6, 7, {}, {}, {}, 0))};
    // Asks again now that the handler has a reply for this city. The temperature read as a dash
    // until here, so the wait below can only end with the fetched 14.2, shown as 14°.
    context.extras()->secondCity()->fetch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("temperature") == QString::fromUtf8("14°"); }, 5000));
    // Only the beginning is compared, because the time after the dot comes from the running clock.
    EXPECT_TRUE(text("cityLine").startsWith(QString::fromUtf8("New York · ")));
    EXPECT_EQ(text("highLow"), QString::fromUtf8("H 22°  L -1°"));
    // Repeated calls must return the same object; a new model for each call would leave tiles
    // reading different ones.
    EXPECT_EQ(context.extras()->secondCity(), context.extras()->secondCity());
    // The panel's change settles before the picture.
    QTest::qWait(300);
    EXPECT_FALSE(harness.grab("second-city-after").isEmpty());
    expectQuiet();
}

TEST_F(WeatherDetailTilesTest, HourlyColumns)
{
    // One count below the tile's six columns and one above. Eight hours are cut to six, and four
    // must not be filled up.
    for (const int hours : {4, 8}) {
        weatherAnswering(forecastAnswer(hours, 7, {}, {}, {}, 0));
        ASSERT_NE(tile("hourly", QStringLiteral("hourly-%1").arg(hours)), nullptr)
            << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 236);
        const QList<QQuickItem*> columns = shown("hour");
        ASSERT_EQ(columns.size(), std::min(hours, 6));
        EXPECT_EQ(REQUIRED(itemNamed(columns.at(0), "hourLabel"))->property("text").toString(), "Now");
        EXPECT_EQ(REQUIRED(itemNamed(columns.at(0), "hourTemperature"))->property("text").toString(),
            QString::fromUtf8("3°"));
        EXPECT_EQ(REQUIRED(itemNamed(columns.at(1), "hourTemperature"))->property("text").toString(),
            QString::fromUtf8("-3°"));
        // The expected label comes from the model, so the check holds at any time of day and in
        // any locale. It shows that the tile uses the model's wording instead of forming its own.
        EXPECT_EQ(REQUIRED(itemNamed(columns.at(1), "hourLabel"))->property("text").toString(),
            weather->hourLabel(weather->hourly().at(1).date));
    }
    expectQuiet();
}

TEST_F(WeatherDetailTilesTest, SunDotAlongTheDay)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The fraction is the part of the daylight already over, held between 0 and 1. With five of
    // ten hours gone it is 0.5, and an hour before sunrise or after sunset it stays at the end of
    // the arc. The tolerance of 0.01 is six minutes of a ten-hour day, enough for the seconds cut
    // off in the answer and the time the test takes.
    const struct {
        const char* screenshot;
        QDateTime sunrise;
        QDateTime sunset;
        double fraction;
    } cases[] = {
        {"sun-before", now.addSecs(3600), now.addSecs(10 * 3600), 0},
        {"sun-noon", now.addSecs(-5 * 3600), now.addSecs(5 * 3600), 0.5},
        {"sun-after", now.addSecs(-10 * 3600), now.addSecs(-3600), 1},
    };
    for (const auto& c : cases) {
        weatherAnswering(forecastAnswer(6, 1, {}, c.sunrise, c.sunset, 0));
        ASSERT_NE(tile("sun", QString::fromLatin1(c.screenshot)), nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 170);
        EXPECT_NEAR(REQUIRED(itemNamed(view, "arc"))->property("fraction").toDouble(), c.fraction, 0.01)
            << c.screenshot;
        QQuickItem* dot = itemNamed(view, "sunDot");
        // The dot's centre lies 4.5 points right of its left edge, and the arc spans 140 points,
        // so halfway through the day the centre is expected near 70.
        EXPECT_NEAR(dot->x() + 4.5, 140 * c.fraction, 1.5) << c.screenshot;
        EXPECT_EQ(text("sunrise"), weather->localTime(*weather->sunrise()));
    }
    expectQuiet();
}

TEST_F(WeatherDetailTilesTest, WindCompass)
{
    // The direction says where the wind comes from, and the arrow points where it goes, half a
    // turn further. 0 gives 180, and 270 gives 450, which is 90 after a full turn is taken off.
    // Without a direction the text names none and the arrow rests as for north.
    const struct {
        const char* screenshot;
        QJsonValue direction;
        const char* text;
        double rotation;
    } cases[] = {
        {"wind-n", 0, "N wind", 180},
        {"wind-w", 270, "W wind", 90},
        {"wind-none", QJsonValue::Null, "Wind", 180},
    };
    for (const auto& c : cases) {
        QJsonObject forecast = forecastAnswer(6, 7, {}, {}, {}, 0);
        // value() returns a copy of the nested object, so the changed copy has to be put back
        // before it has any effect.
        QJsonObject current = forecast.value("current").toObject();
        current.insert("wind_direction_10m", c.direction);
        forecast.insert("current", current);
        weatherAnswering(forecast);
        ASSERT_NE(tile("wind", QString::fromLatin1(c.screenshot)), nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 140);
        EXPECT_EQ(text("speed"), "13 km/h");
        EXPECT_EQ(text("direction"), c.text);
        // fmod makes 450 and 90 count as the same angle, since the tile may keep the full sum.
        EXPECT_DOUBLE_EQ(std::fmod(REQUIRED(itemNamed(view, "arrow"))->rotation(), 360), c.rotation) << c.screenshot;
    }
    // Changes the setting while the tile is shown and reads the text at once, so the unit must
    // follow through the binding and not through a new answer.
    weather->setUsesFahrenheit(true);
    EXPECT_EQ(text("speed"), "13 mph");
    expectQuiet();
}

TEST_F(WeatherDetailTilesTest, BadAnswersLeaveEachTileInItsEmptyState)
{
    // Nulls, empty lists, a wind from -30, a day too many, sunrise after sunset, no quarters.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonObject forecast = forecastAnswer(0, 10, {}, now.addSecs(3600), now.addSecs(-3600), -30);
    QJsonObject current = forecast.value("current").toObject();
    // The keys stay in the answer with null as their value, which is a different case for the
    // parser from keys that are not there.
    for (const char* key : {"apparent_temperature", "relative_humidity_2m", "dew_point_2m", "uv_index", "wind_speed_10m"})
        current.insert(QLatin1String(key), QJsonValue::Null);
    forecast.insert("current", current);
    weatherAnswering(forecast);
    // Installed only after the main model has received its forecast, so from here on the air
    // quality and second city requests get valid JSON without figures.
    server.setHandler([](const QString& target) -> std::optional<Reply> {
        if (target.startsWith("/v1/air-quality"))
            return Reply{200, R"({"current": {"us_aqi": null, "european_aqi": null, "pm2_5": null}})"};
        return Reply{200, R"({"utc_offset_seconds": 0})"};
    });

    // A null text means the tile merely has to load and render. The wind from -30 counts as 330
    // degrees, closest to 315 on a compass of eight points and therefore NW.
    const struct {
        const char* widget;
        const char* name;
        const char* text;
    } cases[] = {
        {"airQuality", "value", "—"},     {"uvIndex", "value", "—"},         {"rainSoon", "title", "No forecast"},
        {"feelsLike", "apparent", "—"},   {"hourly", "loading", "Loading forecast…"},
        {"wind", "direction", "NW wind"}, {"sun", "sunrise", nullptr},        {"secondCity", "temperature", "—"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(tile(c.widget, QStringLiteral("bad-%1").arg(c.widget)), nullptr)
            << harness.messages().join('\n').toStdString();
        if (c.text) {
            EXPECT_EQ(text(c.name), QString::fromUtf8(c.text)) << c.widget;
        }
    }
    // Relies on the second city being the last row above, because the view still shows that tile.
    EXPECT_EQ(REQUIRED(itemNamed(view, "cityLine"))->property("text").toString(), "New York");
    ASSERT_NE(tile("sun", "bad-sun"), nullptr);
    // With the sunset before the sunrise the day has a negative length; the fraction has to stay
    // at 0 and not become a number outside the arc.
    EXPECT_EQ(REQUIRED(itemNamed(view, "arc"))->property("fraction").toDouble(), 0);
    ASSERT_NE(tile("dailyForecast", "bad-dailyForecast"), nullptr);
    EXPECT_EQ(shown("day").size(), 7);
    expectQuiet();
}

} // namespace
