#pragma once

#include "storage/StoredSetting.h"
#include "web/WebFeed.h"

#include <PellandrineCore/tools/CurrencyCache.h>
#include <PellandrineCore/tools/CurrencyRates.h>

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace quorvelle {

class Clock;
class Paths;
class SystemLog;

// The currency converter's state: the two currencies and the latest known exchange rates, a web
// feed with its cache file. Fresh rates (under twelve hours old) are not asked for again, and the
// service is asked at most every ten minutes. A failed or malformed answer leaves the last rates in
// place and marks the model offline.
class CurrencyModel : public QObject, public WebFeed<CurrencyModel, pellandrine::CurrencyCache> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the tool models")
    // {base, date, rates: {code: rate}} or undefined.
    Q_PROPERTY(QVariant rates READ ratesValue NOTIFY ratesChanged)
    // The currency codes the rates know, sorted; empty without rates.
    Q_PROPERTY(QStringList currencies READ currencies NOTIFY ratesChanged)
    Q_PROPERTY(QVariant fetchedAt READ fetchedAtValue NOTIFY fetchedAtChanged)
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY isOfflineChanged)
    // While offline, what went wrong in a tile's few words ("Offline", "Timed out").
    Q_PROPERTY(QString problem READ problem NOTIFY isOfflineChanged)
    Q_PROPERTY(QString from READ from WRITE setFrom NOTIFY fromChanged)
    Q_PROPERTY(QString to READ to WRITE setTo NOTIFY toChanged)
    // "ECB · Mar 3", "Offline · Mar 3", "Loading rates…" or "Offline · no rates yet".
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY statusLineChanged)
public:
    struct Services {
        Paths& paths;
        UserDefaults& defaults;
        Clock& clock;
        Scheduler& scheduler;
        SystemLog& log;
        QThreadPool& pool;
    };

    static constexpr auto fromKey = "currencyFrom";
    static constexpr auto toKey = "currencyTo";
    // Scheme, host and port (and a path prefix) of the service; the public host when unset.
    static constexpr auto serviceKey = "currencyService";
    static constexpr auto defaultService = "https://api.frankfurter.app";
    static constexpr qint64 kFreshSeconds = 43'200;
    static constexpr qint64 kRetrySeconds = 600;
    static constexpr std::chrono::seconds kTransferTimeout{15};
    // An answer is a kilobyte; even a list of thousands of currencies stays far below this.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

    explicit CurrencyModel(const Services& services, QObject* parent = nullptr);
    ~CurrencyModel() override;

    [[nodiscard]] const std::optional<pellandrine::CurrencyRates>& rates() const { return m_rates; }
    [[nodiscard]] const QString& from() const { return m_from.value(); }
    [[nodiscard]] const QString& to() const { return m_to.value(); }
    // The address the next fetch asks: the service's setting as it stands then.
    [[nodiscard]] QUrl serviceURL() const;

    // Each stores the code and writes it to the defaults, also when unchanged.
    void setFrom(const QString& code);
    void setTo(const QString& code);

    // Asks for fresh rates unless a refresh runs or the last request is under ten minutes old;
    // returns at once.
    Q_INVOKABLE void refresh() { refreshFeed(); }
    // After a failure, asks now rather than at the end of the backoff's wait (the panel or tile shows).
    Q_INVOKABLE void tryAgain() { tryAgainNow(); }
    Q_INVOKABLE void swap();
    // `amount` of `from` in `to` with the current rates; undefined when either has no rate.
    Q_INVOKABLE QVariant convert(double amount) const;

    [[nodiscard]] QString statusLine() const;
    // The rates' source and day, or why there are none. The day is the rates' calendar date in
    // the locale's words, the same day wherever the user is; a date that does not read as one is
    // shown as it stands. `problem`: what went wrong at the last attempt, empty when it brought rates.
    [[nodiscard]] static QString statusLine(const std::optional<pellandrine::CurrencyRates>& rates,
                                            const QString& problem, const QLocale& locale);

signals:
    void ratesChanged();
    void fetchedAtChanged();
    void isOfflineChanged();
    void fromChanged();
    void toChanged();
    void statusLineChanged();
    // Every refresh that ran ends with this, whatever it did.
    void refreshFinished();

private:
    friend class WebFeed<CurrencyModel, pellandrine::CurrencyCache>;

    [[nodiscard]] bool hasPayload() const { return m_rates.has_value(); }
    // Rates from a cache file someone else wrote may hold rates no answer of ours kept.
    void showCached(const pellandrine::CurrencyRates& rates) { setRates(rates.positiveOnly()); }
    void show(const pellandrine::CurrencyRates& rates) { setRates(rates); }
    void fetchFeed();
    void setRates(const std::optional<pellandrine::CurrencyRates>& rates);
    [[nodiscard]] QVariant ratesValue() const;
    [[nodiscard]] QStringList currencies() const;

    StoredSetting<QString> m_service;

    std::optional<pellandrine::CurrencyRates> m_rates;
    StoredSetting<QString> m_from;
    StoredSetting<QString> m_to;
};

} // namespace quorvelle
