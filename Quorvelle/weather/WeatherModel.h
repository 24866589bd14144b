#pragma once

#include "storage/StoredSetting.h"
#include "web/WebRetry.h"

#include <PellandrineCore/weather/WeatherAnswers.h>
#include <PellandrineCore/web/WebOutcome.h>
#include <PellandrineCore/weather/WeatherPlace.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimeZone>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>


namespace quorvelle {

class Clock;
class Scheduler;

// The weather of one chosen place from the Open-Meteo service: current conditions, today's
// figures, the next hours and days, rain by the quarter-hour and chance by the hour, sunrise and
// sunset, the place's offset from UTC, the air quality when a tile asks for it, and the results
// of a place search. Fetched at creation, on every change of place or unit, and every 1800 s.
//
// Requests never block: each answer is handled on the main thread when it arrives and only if it
// still matches what is asked for now (the place and unit of a forecast, the text of a search,
// the place of an air-quality request), so an older answer that arrives last is dropped. A failed
// transfer, a time-out or an answer of another shape changes no figure: a forecast that did not
// come says the model is offline (the figures shown stay, with their time), a search that did not
// come says why.
//
// In QML a missing value is undefined. Observers hear of a property only when it changes, except
// `hourly`, which is reported on every forecast.
class WeatherModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the other widget models")
    Q_PROPERTY(QVariant temperature READ temperatureValue NOTIFY temperatureChanged)
    Q_PROPERTY(QVariant high READ highValue NOTIFY highChanged)
    Q_PROPERTY(QVariant low READ lowValue NOTIFY lowChanged)
    Q_PROPERTY(QVariant code READ codeValue NOTIFY codeChanged)
    Q_PROPERTY(QVariant updatedAt READ updatedAtValue NOTIFY updatedAtChanged)
    // {date, temperature, code} each.
    Q_PROPERTY(QVariantList hourly READ hourlyValues NOTIFY hourlyChanged)
    Q_PROPERTY(QVariant sunrise READ sunriseValue NOTIFY sunriseChanged)
    Q_PROPERTY(QVariant sunset READ sunsetValue NOTIFY sunsetChanged)
    Q_PROPERTY(QVariant windSpeed READ windSpeedValue NOTIFY windSpeedChanged)
    Q_PROPERTY(QVariant windDirection READ windDirectionValue NOTIFY windDirectionChanged)
    // {name, country (undefined when none), latitude, longitude, id} each.
    Q_PROPERTY(QVariantList searchResults READ searchResultValues NOTIFY searchResultsChanged)
    Q_PROPERTY(QVariant apparentTemperature READ apparentTemperatureValue NOTIFY apparentTemperatureChanged)
    Q_PROPERTY(QVariant humidity READ humidityValue NOTIFY humidityChanged)
    Q_PROPERTY(QVariant dewPoint READ dewPointValue NOTIFY dewPointChanged)
    Q_PROPERTY(QVariant uvIndex READ uvIndexValue NOTIFY uvIndexChanged)
    Q_PROPERTY(QVariant uvMax READ uvMaxValue NOTIFY uvMaxChanged)
    // {date, high, low, code} each.
    Q_PROPERTY(QVariantList daily READ dailyValues NOTIFY dailyChanged)
    // {start, millimeters} each.
    Q_PROPERTY(QVariantList rainSlots READ rainSlotValues NOTIFY rainSlotsChanged)
    // {start, percent} each.
    Q_PROPERTY(QVariantList rainChances READ rainChanceValues NOTIFY rainChancesChanged)
    // {us, european, pm25} (each undefined when missing), or undefined.
    Q_PROPERTY(QVariant airQuality READ airQualityValue NOTIFY airQualityChanged)
    // Why no air figures came, in a tile's words ("Server error 500"); empty once figures come.
    Q_PROPERTY(QString airQualityProblem READ airQualityProblem NOTIFY airQualityProblemChanged)
    // A place as in searchResults; writing a map that is no place changes nothing.
    Q_PROPERTY(QVariantMap place READ placeValue WRITE setPlaceValue NOTIFY placeChanged)
    Q_PROPERTY(bool usesFahrenheit READ usesFahrenheit WRITE setUsesFahrenheit NOTIFY usesFahrenheitChanged)
    // The place's time zone, as an identifier QTimeZone reads back.
    Q_PROPERTY(QString timeZoneId READ timeZoneId NOTIFY timeZoneChanged)
    // The last forecast asked for did not come: the figures shown (if any) are from updatedAt.
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY isOfflineChanged)
    // What the tile says while no forecast comes: what became of the request ("Offline", "Timed
    // out", "Too large"), with the time of the figures when there are some
    // ("Offline · 14:05"); empty while the service answers.
    Q_PROPERTY(QString offlineLabel READ offlineLabel NOTIFY isOfflineChanged)
    // Those words alone, for a tile too narrow for the time beside them.
    Q_PROPERTY(QString offlineWords READ offlineWords NOTIFY isOfflineChanged)
    // The same for the settings pane, in words ("Offline · figures from 14:05").
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY isOfflineChanged)
    // Why the last place search found nothing to list: what became of its request. Empty otherwise.
    Q_PROPERTY(QString searchFailure READ searchFailure NOTIFY searchFailureChanged)
    // The air-quality tiles' index scale, kept in user defaults and shared by every such tile:
    // "us" by default; the tiles read anything but "european" as US.
    Q_PROPERTY(QString airQualityScale READ airQualityScale WRITE setAirQualityScale NOTIFY airQualityScaleChanged)
public:
    using Place = pellandrine::WeatherPlace;
    using Hour = pellandrine::ForecastHour;
    using Day = pellandrine::ForecastDay;
    using AirQuality = pellandrine::AirQuality;
    using Slot = pellandrine::RainSoon::Slot;
    using Chance = pellandrine::RainSoon::Chance;

    // Where the three endpoints are: scheme, host and port. Settings in user defaults under the
    // keys below, so a test (or a mirror) points them elsewhere; the public service by default.
    // Each request asks for the address as it stands then, so a change reaches the next one.
    class Services {
    public:
        static constexpr auto forecastKey = "weatherForecastService";
        static constexpr auto geocodingKey = "weatherGeocodingService";
        static constexpr auto airQualityKey = "weatherAirQualityService";

        explicit Services(UserDefaults& defaults);

        // A key that is missing, not text or not an absolute http(s) address gives the public host.
        [[nodiscard]] QUrl forecast() const;
        [[nodiscard]] QUrl geocoding() const;
        [[nodiscard]] QUrl airQuality() const;

    private:
        StoredSetting<QString> m_forecast;
        StoredSetting<QString> m_geocoding;
        StoredSetting<QString> m_airQuality;
    };

    static constexpr auto fahrenheitKey = "weatherFahrenheit";
    static constexpr auto mainPlaceKey = "weatherPlace";
    static constexpr auto secondCityPlaceKey = "secondCityPlace";
    static constexpr auto airQualityScaleKey = "airQualityScale";
    static constexpr std::chrono::seconds kRefreshInterval{1800};
    static constexpr std::chrono::seconds kTransferTimeout{15};
    static constexpr std::chrono::seconds kAirQualityRetry{60};
    static constexpr std::chrono::seconds kAirQualityRefresh{1800};
    // Answers are a few kilobytes; anything far larger is not one of them.
    static constexpr qint64 kMaxAnswerBytes = 4 * 1024 * 1024;

    [[nodiscard]] static Place london();
    [[nodiscard]] static Place newYork();

    // Reads the unit and the place stored under `placeKey` (else `defaultPlace`), fetches at once
    // and starts the refresh timer.
    WeatherModel(UserDefaults& defaults, Clock& clock, Scheduler& scheduler, QString placeKey, Place defaultPlace,
                 QObject* parent = nullptr);
    ~WeatherModel() override;

    // The figures of the latest forecast; none (or empty) before the first.
    [[nodiscard]] std::optional<double> temperature() const;
    [[nodiscard]] std::optional<double> high() const { return reported(&Report::high); }
    [[nodiscard]] std::optional<double> low() const { return reported(&Report::low); }
    [[nodiscard]] std::optional<int> code() const;
    [[nodiscard]] std::optional<QDateTime> updatedAt() const { return m_updatedAt; }
    [[nodiscard]] const QList<Hour>& hourly() const;
    [[nodiscard]] std::optional<QDateTime> sunrise() const { return reported(&Report::sunrise); }
    [[nodiscard]] std::optional<QDateTime> sunset() const { return reported(&Report::sunset); }
    [[nodiscard]] std::optional<double> windSpeed() const { return reported(&Report::windSpeed); }
    [[nodiscard]] const QTimeZone& timeZone() const { return m_timeZone; }
    [[nodiscard]] std::optional<double> windDirection() const { return reported(&Report::windDirection); }
    [[nodiscard]] const QList<Place>& searchResults() const { return m_searchResults; }
    [[nodiscard]] std::optional<double> apparentTemperature() const { return reported(&Report::apparentTemperature); }
    [[nodiscard]] std::optional<double> humidity() const { return reported(&Report::humidity); }
    [[nodiscard]] std::optional<double> dewPoint() const { return reported(&Report::dewPoint); }
    [[nodiscard]] std::optional<double> uvIndex() const { return reported(&Report::uvIndex); }
    [[nodiscard]] std::optional<double> uvMax() const { return reported(&Report::uvMax); }
    [[nodiscard]] const QList<Day>& daily() const;
    [[nodiscard]] const QList<Slot>& rainSlots() const { return m_rainSlots; }
    [[nodiscard]] const QList<Chance>& rainChances() const;
    [[nodiscard]] const std::optional<AirQuality>& airQuality() const { return m_airQuality; }
    [[nodiscard]] const QString& airQualityProblem() const { return m_airQualityProblem; }
    [[nodiscard]] const Place& place() const { return m_place.value(); }
    [[nodiscard]] const Services& services() const { return m_services; }
    [[nodiscard]] bool usesFahrenheit() const { return m_usesFahrenheit.value(); }
    [[nodiscard]] const QString& placeKey() const { return m_placeKey; }
    [[nodiscard]] QString timeZoneId() const { return QString::fromUtf8(m_timeZone.id()); }
    [[nodiscard]] bool isOffline() const { return m_failure.has_value(); }
    [[nodiscard]] QString offlineLabel() const;
    [[nodiscard]] QString offlineWords() const { return m_failure ? m_failure->label() : QString(); }
    [[nodiscard]] QString offlineText() const;
    [[nodiscard]] const QString& searchFailure() const { return m_searchFailure; }
    // The offline texts for figures from `updatedAt` (none: no figures yet), read at `now`: what
    // became of the forecast's request in a tile's words ("Offline", "Timed out"), then the
    // time alone for figures of the same day, the date for older ones. `brief` is the tile's.
    [[nodiscard]] static QString offlineText(const pellandrine::WebAttempt& failure,
                                             const std::optional<QDateTime>& updatedAt, const QDateTime& now,
                                             const QLocale& locale, const QTimeZone& zone, bool brief);
    [[nodiscard]] QString airQualityScale() const { return m_airQualityScale.value(); }
    // Saved at once; every model on the same defaults reports the change.
    void setAirQualityScale(const QString& scale) { m_airQualityScale.assign(scale); }

    // Stores and saves the place, forgets the air quality and fetches; also when it is unchanged.
    void setPlace(const Place& place);
    // Stores and saves the unit and fetches; also when it is unchanged.
    void setUsesFahrenheit(bool usesFahrenheit);

    // Asks for the forecast of the current place and unit; returns at once.
    Q_INVOKABLE void fetch();
    // Looks up places by typed name; too short a text (under 2 characters once trimmed) empties the
    // results at once and asks nothing.
    Q_INVOKABLE void search(const QString& query);
    // Asks for the air quality of the place, at most every 60 s while there are no figures and every
    // 1800 s once there are; after a failure, on the web clients' backoff instead.
    Q_INVOKABLE void fetchAirQuality();
    // After a failure of the forecast or the air quality, asks again now instead of at the end of the
    // backoff's wait (a tile or panel of the weather was opened).
    Q_INVOKABLE void tryAgain();
    // The backoffs of the forecast and of the air quality (tests shorten them).
    [[nodiscard]] WebRetry& forecastRetry() { return m_forecastRetry; }
    [[nodiscard]] WebRetry& airQualityRetry() { return m_airQualityRetry; }

    // The time of day, and the hour alone, of an instant at the place.
    Q_INVOKABLE QString localTime(const QDateTime& date) const;
    Q_INVOKABLE QString hourLabel(const QDateTime& date) const;

    // Tests wait less than the 15 s a real transfer may take.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

    [[nodiscard]] static QVariantMap placeMap(const Place& place);
    [[nodiscard]] static std::optional<Place> placeFromMap(const QVariantMap& map);

signals:
    // A request to the weather services ended, answered or not.
    void transferEnded();
    void temperatureChanged();
    void highChanged();
    void lowChanged();
    void codeChanged();
    void updatedAtChanged();
    void hourlyChanged();
    void sunriseChanged();
    void sunsetChanged();
    void windSpeedChanged();
    void timeZoneChanged();
    void windDirectionChanged();
    void searchResultsChanged();
    void apparentTemperatureChanged();
    void humidityChanged();
    void dewPointChanged();
    void uvIndexChanged();
    void uvMaxChanged();
    void dailyChanged();
    void rainSlotsChanged();
    void rainChancesChanged();
    void airQualityChanged();
    void airQualityProblemChanged();
    void placeChanged();
    void usesFahrenheitChanged();
    void airQualityScaleChanged();
    void isOfflineChanged();
    void searchFailureChanged();

private:
    // The unit changed, here or in another model on the same defaults: the forecast is fetched
    // again in it.
    void unitChanged();
    // The place changed, here or in another model on the same key: its figures are fetched.
    void placeStored();
    // Forgets what was about the place before and fetches.
    void startOver();

    // The body of a complete answer, or what became of the request when none came.
    using Answer = std::function<void(const std::optional<QByteArray>& body, const pellandrine::WebAttempt& failure)>;
    using Report = pellandrine::ForecastReport;

    template <typename T>
    [[nodiscard]] std::optional<T> reported(std::optional<T> Report::*field) const
    {
        return m_forecast ? (*m_forecast).*field : std::nullopt;
    }

    // GETs `url` and hands the body of a complete answer, or the failure, to `answer` on the main
    // thread.
    void get(const QUrl& url, Answer answer);
    // Offline after `failure`, or online again with none.
    void setOffline(const std::optional<pellandrine::WebAttempt>& failure);
    void setSearchFailure(const QString& failure);
    void apply(const pellandrine::ForecastReport& report);
    void scheduleRefresh();
    void setSearchResults(const QList<Place>& places);
    void setAirQuality(const std::optional<AirQuality>& figures);

    [[nodiscard]] QVariant temperatureValue() const;
    [[nodiscard]] QVariant highValue() const;
    [[nodiscard]] QVariant lowValue() const;
    [[nodiscard]] QVariant codeValue() const;
    [[nodiscard]] QVariant updatedAtValue() const;
    [[nodiscard]] QVariantList hourlyValues() const;
    [[nodiscard]] QVariant sunriseValue() const;
    [[nodiscard]] QVariant sunsetValue() const;
    [[nodiscard]] QVariant windSpeedValue() const;
    [[nodiscard]] QVariant windDirectionValue() const;
    [[nodiscard]] QVariantList searchResultValues() const;
    [[nodiscard]] QVariant apparentTemperatureValue() const;
    [[nodiscard]] QVariant humidityValue() const;
    [[nodiscard]] QVariant dewPointValue() const;
    [[nodiscard]] QVariant uvIndexValue() const;
    [[nodiscard]] QVariant uvMaxValue() const;
    [[nodiscard]] QVariantList dailyValues() const;
    [[nodiscard]] QVariantList rainSlotValues() const;
    [[nodiscard]] QVariantList rainChanceValues() const;
    [[nodiscard]] QVariant airQualityValue() const;
    [[nodiscard]] QVariantMap placeValue() const { return placeMap(place()); }
    void setPlaceValue(const QVariantMap& map);
    void requestAirQuality();

    Clock& m_clock;
    Scheduler& m_scheduler;
    Services m_services;
    std::chrono::milliseconds m_transferTimeout = kTransferTimeout;
    WebRetry m_forecastRetry;
    WebRetry m_airQualityRetry;

    // The latest forecast as it was answered; its rain slots are kept apart, since an answer
    // without quarter-hours leaves the earlier ones.
    std::optional<Report> m_forecast;
    std::optional<QDateTime> m_updatedAt;
    QTimeZone m_timeZone = QTimeZone::systemTimeZone();
    QList<Place> m_searchResults;
    QList<Slot> m_rainSlots;
    std::optional<AirQuality> m_airQuality;
    QString m_airQualityProblem;
    QString m_placeKey;
    StoredSetting<Place> m_place;
    // One unit and one scale for every place: the second city follows a change made in the
    // Weather widget's settings.
    StoredSetting<bool> m_usesFahrenheit;
    StoredSetting<QString> m_airQualityScale;

    std::optional<QDateTime> m_airQualityFetchedAt;
    // The text of the latest search; an answer to any other is stale.
    std::optional<QString> m_searchQuery;
    // What became of the last forecast request that brought none; none while forecasts come.
    std::optional<pellandrine::WebAttempt> m_failure;
    QString m_searchFailure;
};

} // namespace quorvelle
