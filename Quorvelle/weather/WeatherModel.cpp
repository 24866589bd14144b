/*
 * Keeps the weather of one chosen place and publishes it to QML, each figure with its own change
 * signal. Requests go through get(), and an answer is applied only if it still fits the place,
 * unit or search text it was asked for. The forecast is fetched at start, on a repeating timer,
 * and after a change of place or unit; air quality is fetched when the view asks and its age
 * allows it. Failures leave the shown forecast standing, mark the model offline and go to a retry
 * object, which calls the request again. The last part turns optionals and lists into QVariants
 * for QML.
 */
#include "WeatherModel.h"

#include "WeatherLog.h"
#include "time/UserLocale.h"

#include "web/ServiceAddress.h"
#include "web/WebAnswer.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "time/DateText.h"
#include "time/TimeOfDay.h"

#include <PellandrineCore/weather/WeatherRequests.h>


#include <utility>

namespace quorvelle {

using pellandrine::ForecastReport;
namespace Requests = pellandrine::WeatherRequests;
namespace Answers = pellandrine::WeatherAnswers;

namespace {

// An answer that came whole with a success but holds no forecast, places or figures.
const pellandrine::WebAttempt weatherModelUnreadable{pellandrine::WebOutcome::unreadable, 200, {}};

// Stores `value` and emits only when it differs.
template <typename T>
void assign(T& member, const T& value, WeatherModel* model, void (WeatherModel::*changed)())
{
    if (member == value)
        return;
    // Stored before the signal goes out, so a slot that reads the property back already sees the
    // new value.
    member = value;
    emit(model->*changed)();
}

// An empty optional becomes an invalid QVariant, which QML sees as undefined. A view can thus tell
// a missing temperature from one of 0 degrees.
template <typename T>
QVariant optionalValue(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

// Each service address has its own setting, so one can be pointed elsewhere without touching the
// other two.
WeatherModel::Services::Services(UserDefaults& defaults)
    : m_forecast(defaults, QLatin1String(forecastKey), QString())
    , m_geocoding(defaults, QLatin1String(geocodingKey), QString())
    , m_airQuality(defaults, QLatin1String(airQualityKey), QString())
{
}

// The address is worked out at each call rather than kept, so every request starts from the
// setting as it reads then. The second argument is the public service used as the fallback;
// geocoding() and airQuality() work the same way.
QUrl WeatherModel::Services::forecast() const
{
    return serviceAddress(m_forecast.value(), QLatin1String("https://api.open-meteo.com"));
}

QUrl WeatherModel::Services::geocoding() const
{
    return serviceAddress(m_geocoding.value(), QLatin1String("https://geocoding-api.open-meteo.com"));
}

QUrl WeatherModel::Services::airQuality() const
{
    return serviceAddress(m_airQuality.value(), QLatin1String("https://air-quality-api.open-meteo.com"));
}

// Coordinates are decimal degrees, north and east positive: -0.1278 lies just west of Greenwich,
// and New York's -74.006 is 74 degrees west.
WeatherModel::Place WeatherModel::london()
{
    return {QStringLiteral("London"), QStringLiteral("United Kingdom"), 51.5074, -0.1278};
}

WeatherModel::Place WeatherModel::newYork()
{
    return {QStringLiteral("New York"), QStringLiteral("United States"), 40.7128, -74.006};
}

namespace {

// A place kept as the data of its encoding; a stored value of another shape reads as the default
// place and is left as it is until a place is chosen.
StoredFormat<WeatherModel::Place> placeFormat()
{
    return {[](const UserDefaults& defaults, const QString& key, const WeatherModel::Place& fallback) {
                // The kind is checked before the data is read, so a string or number stored under
                // this key never reaches the decoder.
                if (defaults.kind(key) != UserDefaults::Kind::Data)
                    return fallback;
                // Data of the right kind may still fail to decode; that too gives the default
                // place.
                return WeatherModel::Place::fromData(defaults.data(key)).value_or(fallback);
            },
            [](UserDefaults& defaults, const QString& key, const WeatherModel::Place& place) {
                defaults.setData(key, place.toData());
            }};
}

} // namespace

// The place has a key of its own for each model, while the unit and the air quality scale use
// fixed keys, so models on the same defaults share those two. m_place is built from m_placeKey, so
// the key must stay declared before it in the class. The two retries only hold callbacks here; the
// first request goes out in the body, when all members exist.
WeatherModel::WeatherModel(UserDefaults& defaults, Clock& clock, Scheduler& scheduler, QString placeKey,
                           Place defaultPlace, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_services(defaults)
    , m_forecastRetry(scheduler, [this] { fetch(); })
    , m_airQualityRetry(scheduler, [this] { requestAirQuality(); })
    , m_placeKey(std::move(placeKey))
    , m_place(defaults, m_placeKey, defaultPlace, this, &WeatherModel::placeStored, placeFormat())
    , m_usesFahrenheit(defaults, QLatin1String(fahrenheitKey), false, this, &WeatherModel::unitChanged)
    , m_airQualityScale(defaults, QLatin1String(airQualityScaleKey), QStringLiteral("us"), this,
                        &WeatherModel::airQualityScaleChanged)
{
    fetch();
    scheduleRefresh();
}

WeatherModel::~WeatherModel() = default;

void WeatherModel::scheduleRefresh()
{
    // The timer is armed again from its own callback, after the fetch has been started but without
    // waiting for its answer. A failed or slow request therefore does not stop the refreshes, and
    // a fetch made for a new place or unit does not shift them.
    m_scheduler.after(kRefreshInterval, this, [this] {
        fetch();
        scheduleRefresh();
    });
}

void WeatherModel::setPlace(const Place& place)
{
    // assign() reports whether the value changed. A change has already run placeStored(), so
    // starting over here as well would send the forecast request twice.
    const bool same = !m_place.assign(place);
    // A new place starts over through placeStored(); the same one chosen again does too.
    if (same)
        startOver();
}

// Runs when the stored place changes. Listeners hear of the new place before the old air quality
// is cleared and the new forecast is asked for.
void WeatherModel::placeStored()
{
    emit placeChanged();
    startOver();
}

// Clears what belongs to the old place's air quality and asks for a new forecast. The forecast
// shown stays until its successor arrives. Air quality is not requested here: with its time stamp
// and its retry reset, the next fetchAirQuality() is free to ask at once.
void WeatherModel::startOver()
{
    setAirQuality(std::nullopt);
    assign(m_airQualityProblem, QString(), this, &WeatherModel::airQualityProblemChanged);
    m_airQualityFetchedAt.reset();
    // What failed was about the old place.
    m_forecastRetry.reset();
    m_airQualityRetry.reset();
    fetch();
}

void WeatherModel::setUsesFahrenheit(bool usesFahrenheit)
{
    // The same pattern as in setPlace(): a real change has fetched through unitChanged() by now,
    // so only an unchanged unit needs a fetch here.
    const bool same = !m_usesFahrenheit.assign(usesFahrenheit);
    // A new unit fetches through unitChanged; the same one chosen again fetches too.
    if (same)
        fetch();
}

void WeatherModel::unitChanged()
{
    emit usesFahrenheitChanged();
    fetch();
}

void WeatherModel::setPlaceValue(const QVariantMap& map)
{
    // A map that does not describe a place is ignored, and the current place stays.
    if (auto place = placeFromMap(map))
        setPlace(*place);
}

// The one way out to the network for forecast, search and air quality, so the idle limit, the size
// limit and the redirect rule hold for all three. `answer` is called with either a body or a
// failure: an empty body optional means that the failure says why.
void WeatherModel::get(const QUrl& url, Answer answer)
{
    WebTransfer::Request request;
    request.url = url;
    request.idle = m_transferTimeout;
    request.maxBytes = kMaxAnswerBytes;
    request.redirects = WebTransfer::Redirects::noLessSafe;
    WebAnswer::get(std::move(request), this, [this, answer = std::move(answer)](const WebAnswer& taken) {
        // Any success is read, not only a 200: the decoders refuse what is not a forecast. An
        // error status is told as such, and keeps what is shown, as a missing answer does.
        if (taken.attempt.succeeded())
            answer(taken.body, {});
        else
            answer(std::nullopt, taken.attempt);
        // Emitted after the answer was handled, so a listener finds the model already updated. It
        // also follows answers that were dropped as stale.
        emit transferEnded();
    });
}

// Asks for the forecast of the current place and unit. Both are captured by value, so the answer
// can be compared with what is chosen when it arrives. Several requests may be under way together;
// one for an earlier choice is dropped without touching the offline state or the retry, which by
// then concern the newer request.
void WeatherModel::fetch()
{
    const auto url = Requests::forecast(m_services.forecast(), place(), usesFahrenheit());
    if (!url)
        return;
    get(*url, [this, place = this->place(), fahrenheit = usesFahrenheit()](const std::optional<QByteArray>& body,
                                                                            const pellandrine::WebAttempt& failure) {
        // The forecast of a place or unit no longer chosen would show under the wrong name or unit.
        if (place != this->place() || fahrenheit != usesFahrenheit()) {
            qCDebug(lcWeather) << "forecast dropped: the place or unit changed meanwhile";
            return;
        }
        if (!body) {
            qCDebug(lcWeather).noquote() << "forecast did not come:" << failure.sentence(QStringLiteral("The weather service"));
            setOffline(failure);
            m_forecastRetry.failed();
            return;
        }
        const auto report = Answers::forecast(*body);
        // An answer that names the other unit would put 68 (°F) beside a place in °C.
        if (!report || (report->temperatureInFahrenheit && *report->temperatureInFahrenheit != fahrenheit)) {
            qCDebug(lcWeather) << "forecast refused:" << (report ? "in the other unit" : "not a forecast")
                               << body->size() << "bytes";
            setOffline(weatherModelUnreadable);
            m_forecastRetry.failed();
            return;
        }
        qCDebug(lcWeather) << "forecast applied:" << body->size() << "bytes";
        m_forecastRetry.succeeded();
        // The figures go in before the offline state is lifted, so no listener sees the model
        // online with the old forecast.
        apply(*report);
        setOffline(std::nullopt);
    });
}

// Takes a failure, or nothing once a forecast has come. Going online is signalled only if a
// failure was set; a failure is signalled each time, even when it equals the last one.
void WeatherModel::setOffline(const std::optional<pellandrine::WebAttempt>& failure)
{
    // Told again at each attempt while it stays offline: the day the texts compare with moves on.
    if (!failure && !m_failure)
        return;
    m_failure = failure;
    emit isOfflineChanged();
}

QString WeatherModel::offlineLabel() const
{
    return m_failure ? offlineText(*m_failure, m_updatedAt, m_clock.now(), UserLocale::time(), QTimeZone::systemTimeZone(), true)
                     : QString();
}

QString WeatherModel::offlineText() const
{
    return m_failure ? offlineText(*m_failure, m_updatedAt, m_clock.now(), UserLocale::time(), QTimeZone::systemTimeZone(), false)
                     : QString();
}

// Builds the offline text from values passed in, without reading the clock, locale or zone itself.
// With figures from 14:05 today, the brief form is the failure's label and the time, and the long
// form puts "figures from" before the time. For figures of another day, the brief form shows the
// date alone and the long form date and time.
QString WeatherModel::offlineText(const pellandrine::WebAttempt& failure, const std::optional<QDateTime>& updatedAt,
                                  const QDateTime& now, const QLocale& locale, const QTimeZone& zone, bool brief)
{
    const QString words = failure.label();
    if (!updatedAt)
        return brief ? words : words + QStringLiteral(" · no forecast yet");
    const QDateTime figures = updatedAt->toTimeZone(zone);
    const QString time = TimeOfDay::shortTime(figures, locale, zone);
    // Calendar days are compared, not hours: figures from 23:50 read at 00:10 are twenty minutes
    // old but already get yesterday's date. Both moments are put in the same zone first, as the
    // day may differ between zones.
    const bool today = figures.date() == now.toTimeZone(zone).date();
    if (brief)
        return words + QStringLiteral(" · ") + (today ? time : DateText::format(figures, QStringLiteral("MMMd"), locale, zone.id()));
    return words + QStringLiteral(" · figures from ")
        + (today ? time : DateText::format(figures, QStringLiteral("MMMd"), locale, zone.id()) + QStringLiteral(", ") + time);
}

// Replaces the forecast as a whole and then signals what differs. The first forecast has nothing
// to be compared with, so every figure passed to notify() is signalled.
void WeatherModel::apply(const ForecastReport& report)
{
    // The new report is in place before any signal goes out, because the getters that slots call
    // read m_forecast.
    const std::optional<ForecastReport> before = std::exchange(m_forecast, report);
    // Each figure's signal, when the figure is new or differs from the last forecast's.
    const auto notify = [&](auto ForecastReport::*field, void (WeatherModel::*changed)()) {
        if (!before || (*before).*field != report.*field)
            emit(this->*changed)();
    };
    notify(&ForecastReport::temperature, &WeatherModel::temperatureChanged);
    notify(&ForecastReport::code, &WeatherModel::codeChanged);
    notify(&ForecastReport::high, &WeatherModel::highChanged);
    notify(&ForecastReport::low, &WeatherModel::lowChanged);
    const QTimeZone zone(report.utcOffsetSeconds);
    // The offset gives the place's zone, 3600 being one hour ahead of UTC; one that Qt does not
    // accept falls back to the system's zone. It is set before the signals for sunrise, sunset and
    // the hours, since localTime() and hourLabel() format with it. As a fixed offset it knows no
    // daylight saving change; the next forecast brings the new one.
    assign(m_timeZone, zone.isValid() ? zone : QTimeZone::systemTimeZone(), this, &WeatherModel::timeZoneChanged);
    notify(&ForecastReport::windSpeed, &WeatherModel::windSpeedChanged);
    notify(&ForecastReport::windDirection, &WeatherModel::windDirectionChanged);
    notify(&ForecastReport::sunrise, &WeatherModel::sunriseChanged);
    notify(&ForecastReport::sunset, &WeatherModel::sunsetChanged);
    // Sent with every forecast, without comparing the lists.
    emit hourlyChanged();
    notify(&ForecastReport::apparentTemperature, &WeatherModel::apparentTemperatureChanged);
    notify(&ForecastReport::humidity, &WeatherModel::humidityChanged);
    notify(&ForecastReport::dewPoint, &WeatherModel::dewPointChanged);
    notify(&ForecastReport::uvIndex, &WeatherModel::uvIndexChanged);
    notify(&ForecastReport::uvMax, &WeatherModel::uvMaxChanged);
    notify(&ForecastReport::daily, &WeatherModel::dailyChanged);
    // The slots are optional in an answer and kept apart from the forecast, so an answer without
    // them leaves the present ones alone.
    if (report.rainSlots)
        assign(m_rainSlots, *report.rainSlots, this, &WeatherModel::rainSlotsChanged);
    notify(&ForecastReport::rainChances, &WeatherModel::rainChancesChanged);
    // The moment the answer was applied by our clock, not a time from the service. The offline
    // text counts from it.
    assign(m_updatedAt, std::optional(m_clock.now()), this, &WeatherModel::updatedAtChanged);
}

std::optional<double> WeatherModel::temperature() const
{
    return m_forecast ? std::optional(m_forecast->temperature) : std::nullopt;
}

std::optional<int> WeatherModel::code() const
{
    return m_forecast ? std::optional(m_forecast->code) : std::nullopt;
}

// Returns a reference, so there must be a list to refer to even before the first forecast: the
// static empty one. A reference into the forecast holds only until apply() replaces it; the same
// goes for daily() and rainChances().
const QList<WeatherModel::Hour>& WeatherModel::hourly() const
{
    static const QList<Hour> none;
    return m_forecast ? m_forecast->hourly : none;
}

const QList<WeatherModel::Day>& WeatherModel::daily() const
{
    static const QList<Day> none;
    return m_forecast ? m_forecast->daily : none;
}

const QList<WeatherModel::Chance>& WeatherModel::rainChances() const
{
    static const QList<Chance> none;
    return m_forecast ? m_forecast->rainChances : none;
}

// Looks up places by name. Answers may arrive out of order, so each carries the text it was sent
// for: after "Par" and then "Paris", a late answer for "Par" is dropped. Results and failure are
// set together, so a message about one text does not stand beside the list of another.
void WeatherModel::search(const QString& query)
{
    const auto text = Requests::searchText(query);
    const auto url = text ? Requests::search(m_services.geocoding(), *text) : std::nullopt;
    // A new search makes every earlier one stale, also one too short to send.
    m_searchQuery = text;
    // Without a request no answer will come to clear the list, so it is done here. m_searchQuery
    // no longer matches any text sent before, which shuts out answers still under way.
    if (!url) {
        setSearchResults({});
        setSearchFailure(QString());
        return;
    }
    get(*url, [this, sent = *text](const std::optional<QByteArray>& body, const pellandrine::WebAttempt& failure) {
        if (m_searchQuery != sent)
            return;
        if (!body) {
            // The earlier list belongs to another text: nothing found for this one, and why.
            setSearchResults({});
            setSearchFailure(failure.sentence(QStringLiteral("The weather service")));
            return;
        }
        if (const auto places = Answers::places(*body)) {
            setSearchResults(*places);
            setSearchFailure(QString());
            return;
        }
        // The list of this same search stays; the answer that could not be read is told.
        setSearchFailure(weatherModelUnreadable.sentence(QStringLiteral("The weather service")));
    });
}

void WeatherModel::setSearchFailure(const QString& failure)
{
    assign(m_searchFailure, failure, this, &WeatherModel::searchFailureChanged);
}

void WeatherModel::setSearchResults(const QList<Place>& places)
{
    assign(m_searchResults, places, this, &WeatherModel::searchResultsChanged);
}

// Meant to be called as often as the view likes; most calls may end here without a request. How
// long it waits depends on whether figures are shown: kAirQualityRefresh with them,
// kAirQualityRetry without.
void WeatherModel::fetchAirQuality()
{
    // A failing service is asked on the backoff's schedule (and by tryAgain()), not the tile's.
    if (m_airQualityRetry.isFailing())
        return;
    if (m_airQualityFetchedAt) {
        const auto limit = m_airQuality ? kAirQualityRefresh : kAirQualityRetry;
        // A clock set back gives a negative span: nothing is asked until the limit has passed.
        if (m_airQualityFetchedAt->secsTo(m_clock.now()) < limit.count())
            return;
    }
    requestAirQuality();
}

// Sends the request without asking about age, for fetchAirQuality() and for the retry, which must
// not be held back by that check.
void WeatherModel::requestAirQuality()
{
    // Stamped when the request starts, not when it ends, so calls to fetchAirQuality() made
    // meanwhile find a fresh stamp and do not send a second one.
    m_airQualityFetchedAt = m_clock.now();
    const auto url = Requests::airQuality(m_services.airQuality(), place());
    if (!url)
        return;
    get(*url, [this, place = this->place()](const std::optional<QByteArray>& body,
                                            const pellandrine::WebAttempt& failure) {
        // An answer for a former place changes nothing, not even the retry, which startOver() has
        // reset for the new place.
        if (place != this->place())
            return;
        // A missing body and one that cannot be decoded both give no figures and count as a
        // failure; only the label set below tells them apart.
        const auto figures = body ? Answers::airQuality(*body) : std::nullopt;
        if (figures) {
            m_airQualityRetry.succeeded();
            setAirQuality(*figures);
        } else {
            m_airQualityRetry.failed();
        }
        // Figures shown stay; without any the tile says why none came.
        assign(m_airQualityProblem, figures ? QString() : (body ? weatherModelUnreadable : failure).label(), this,
               &WeatherModel::airQualityProblemChanged);
    });
}

// Goes through the retry objects instead of calling fetch() and requestAirQuality() directly, so
// the backoff and the user's request stay in one place.
void WeatherModel::tryAgain()
{
    m_forecastRetry.now();
    m_airQualityRetry.now();
}

void WeatherModel::setAirQuality(const std::optional<AirQuality>& figures)
{
    assign(m_airQuality, figures, this, &WeatherModel::airQualityChanged);
}

// Shows a moment as the clock at the chosen place reads, written in the user's locale: 05:00 UTC
// at an offset of 3600 is six in the morning there.
QString WeatherModel::localTime(const QDateTime& date) const
{
    return TimeOfDay::shortTime(date, UserLocale::time(), m_timeZone);
}

QString WeatherModel::hourLabel(const QDateTime& date) const
{
    return TimeOfDay::hour(date, UserLocale::time(), m_timeZone);
}

// The shape in which QML holds a place. placeFromMap() reads it back from everything but the id,
// which is derived from the place and not needed.
QVariantMap WeatherModel::placeMap(const Place& place)
{
    return {{QStringLiteral("name"), place.name},
            {QStringLiteral("country"), optionalValue(place.country)},
            {QStringLiteral("latitude"), place.latitude},
            {QStringLiteral("longitude"), place.longitude},
            {QStringLiteral("id"), place.id()}};
}

std::optional<WeatherModel::Place> WeatherModel::placeFromMap(const QVariantMap& map)
{
    const QVariant name = map.value(QStringLiteral("name"));
    const QVariant country = map.value(QStringLiteral("country"));
    bool latitudeOk = false;
    bool longitudeOk = false;
    const double latitude = map.value(QStringLiteral("latitude")).toDouble(&latitudeOk);
    const double longitude = map.value(QStringLiteral("longitude")).toDouble(&longitudeOk);
    // Name and both coordinates are required; a missing coordinate fails the conversion and so is
    // not mistaken for 0. The name must really be a string, while a coordinate may be anything
    // that converts to a number.
    if (name.typeId() != QMetaType::QString || !latitudeOk || !longitudeOk)
        return std::nullopt;
    Place place{name.toString(), std::nullopt, latitude, longitude};
    // The country is optional: undefined, as placeMap() writes a missing one, leaves it empty and
    // does not refuse the place.
    if (country.typeId() == QMetaType::QString)
        place.country = country.toString();
    return place;
}

// These wrappers give QML each figure or undefined, so before the first forecast the views get no
// made-up zeros.
QVariant WeatherModel::temperatureValue() const { return optionalValue(temperature()); }
QVariant WeatherModel::highValue() const { return optionalValue(high()); }
QVariant WeatherModel::lowValue() const { return optionalValue(low()); }
QVariant WeatherModel::codeValue() const { return optionalValue(code()); }
QVariant WeatherModel::updatedAtValue() const { return optionalValue(m_updatedAt); }
QVariant WeatherModel::sunriseValue() const { return optionalValue(sunrise()); }
QVariant WeatherModel::sunsetValue() const { return optionalValue(sunset()); }
QVariant WeatherModel::windSpeedValue() const { return optionalValue(windSpeed()); }
QVariant WeatherModel::windDirectionValue() const { return optionalValue(windDirection()); }
QVariant WeatherModel::apparentTemperatureValue() const { return optionalValue(apparentTemperature()); }
QVariant WeatherModel::humidityValue() const { return optionalValue(humidity()); }
QVariant WeatherModel::dewPointValue() const { return optionalValue(dewPoint()); }
QVariant WeatherModel::uvIndexValue() const { return optionalValue(uvIndex()); }
QVariant WeatherModel::uvMaxValue() const { return optionalValue(uvMax()); }

// Copies the hours into maps whose keys QML reads by name, so renaming a key breaks the views
// without a compile error. The list is a snapshot and is built anew at each read; the list getters
// below do the same.
QVariantList WeatherModel::hourlyValues() const
{
    QVariantList list;
    for (const Hour& hour : hourly())
        list.append(QVariantMap{{QStringLiteral("date"), hour.date},
                                {QStringLiteral("temperature"), hour.temperature},
                                {QStringLiteral("code"), hour.code}});
    return list;
}

QVariantList WeatherModel::searchResultValues() const
{
    QVariantList list;
    for (const Place& place : m_searchResults)
        list.append(placeMap(place));
    return list;
}

QVariantList WeatherModel::dailyValues() const
{
    QVariantList list;
    for (const Day& day : daily())
        list.append(QVariantMap{{QStringLiteral("date"), day.date},
                                {QStringLiteral("high"), day.high},
                                {QStringLiteral("low"), day.low},
                                {QStringLiteral("code"), day.code}});
    return list;
}

QVariantList WeatherModel::rainSlotValues() const
{
    QVariantList list;
    for (const Slot& slot : m_rainSlots)
        list.append(QVariantMap{{QStringLiteral("start"), slot.start}, {QStringLiteral("millimeters"), slot.millimeters}});
    return list;
}

QVariantList WeatherModel::rainChanceValues() const
{
    QVariantList list;
    for (const Chance& chance : rainChances())
        list.append(QVariantMap{{QStringLiteral("start"), chance.start}, {QStringLiteral("percent"), chance.percent}});
    return list;
}

// Undefined as a whole until figures have come. After that each entry may still be undefined by
// itself, since a service may report one index and not the other.
QVariant WeatherModel::airQualityValue() const
{
    if (!m_airQuality)
        return {};
    return QVariantMap{{QStringLiteral("us"), optionalValue(m_airQuality->us)},
                       {QStringLiteral("european"), optionalValue(m_airQuality->european)},
                       {QStringLiteral("pm25"), optionalValue(m_airQuality->pm25)}};
}

} // namespace quorvelle
