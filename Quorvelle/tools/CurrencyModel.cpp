#include "CurrencyModel.h"

#include "platform/ServiceAddress.h"
#include "platform/WebAnswer.h"

#include "clock/DateText.h"

#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QThreadPool>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantMap>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace quorvelle {

using pellandrine::CurrencyCache;
using pellandrine::CurrencyRates;

namespace {

// What a worker found to log; written on the main thread, where the log lives.
using CurrencyModelLogLines = QList<QPair<QString, QString>>;

struct CurrencyModelCacheRead {
    std::optional<CurrencyCache> cache;
    CurrencyModelLogLines log;
};

QUrl currencyModelLatest(const UserDefaults& defaults)
{
    QUrl url = serviceAddress(defaults, QLatin1String(CurrencyModel::serviceKey),
                              QLatin1String(CurrencyModel::defaultService));
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/latest"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace

CurrencyModel::CurrencyModel(const Services& services, QObject* parent)
    : QObject(parent)
    , m_defaults(services.defaults)
    , m_clock(services.clock)
    , m_log(services.log)
    , m_pool(services.pool)
    , m_store(services.paths.applicationSupportFile(QStringLiteral("currency-rates.json")))
    , m_latest(currencyModelLatest(services.defaults))
    , m_network(new QNetworkAccessManager(this))
{
    m_from = m_defaults.string(QLatin1String(fromKey), QStringLiteral("USD"));
    m_to = m_defaults.string(QLatin1String(toKey), QStringLiteral("EUR"));
}

CurrencyModel::~CurrencyModel() = default;

void CurrencyModel::setFrom(const QString& code)
{
    if (m_from != code) {
        m_from = code;
        emit fromChanged();
    }
    m_defaults.setString(QLatin1String(fromKey), code);
}

void CurrencyModel::setTo(const QString& code)
{
    if (m_to != code) {
        m_to = code;
        emit toChanged();
    }
    m_defaults.setString(QLatin1String(toKey), code);
}

void CurrencyModel::swap()
{
    const QString oldFrom = m_from;
    setFrom(m_to);
    setTo(oldFrom);
}

QVariant CurrencyModel::convert(double amount) const
{
    if (!m_rates)
        return {};
    const auto converted = m_rates->convert(amount, m_from, m_to);
    return converted ? QVariant(*converted) : QVariant();
}

void CurrencyModel::refresh()
{
    if (m_isLoading)
        return;
    if (m_lastAttempt) {
        const qint64 since = m_lastAttempt->secsTo(m_clock.now());
        // An attempt in the future (the clock was set back) does not hold requests off until then.
        if (since >= 0 && since <= kRetrySeconds)
            return;
    }
    m_isLoading = true;
    if (m_rates) {
        fetch();
        return;
    }
    const pellandrine::JSONFileStore store = m_store;
    const QDateTime now = m_clock.now();
    BackgroundWork::run(
        this, &m_pool,
        [store, now] {
            CurrencyModelCacheRead read;
            auto loaded = store.load<std::optional<CurrencyCache>>([] { return std::optional<CurrencyCache>(); });
            if (loaded) {
                read.cache = loaded.value();
                return read;
            }
            // Kept aside rather than overwritten by the next successful fetch.
            pellandrine::setAsideUnreadable(store.url(), loaded.error().describe(), now,
                                            [&read](const QString& what, const QString& error) {
                                                read.log.append({what, error});
                                            });
            return read;
        },
        [this](const CurrencyModelCacheRead& read) {
            for (const auto& [what, error] : read.log)
                m_log.write(what, error);
            if (read.cache) {
                setRates(read.cache->rates.positiveOnly());
                setFetchedAt(read.cache->fetchedAt);
            }
            fetch();
        });
}

bool CurrencyModel::isFresh() const
{
    if (!m_fetchedAt)
        return false;
    const qint64 age = m_fetchedAt->secsTo(m_clock.now());
    // Rates stamped in the future (the clock was set back) are of unknown age: fetch again.
    return age >= 0 && age < kFreshSeconds;
}

void CurrencyModel::fetch()
{
    if (isFresh()) {
        finish();
        return;
    }
    m_lastAttempt = m_clock.now();
    request();
}

void CurrencyModel::request()
{
    QNetworkRequest request(m_latest);
    request.setTransferTimeout(int(m_transferTimeout.count()));
    QNetworkReply* reply = m_network->get(request);
    WebAnswer::limit(reply, kMaxAnswerBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        std::optional<CurrencyRates> rates;
        if (const std::optional<QByteArray> body = WebAnswer::take(reply, kMaxAnswerBytes).okBody()) {
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(*body, &error);
            if (error.error == QJsonParseError::NoError && document.isObject())
                rates = CurrencyRates::fromJson(document.object(), nullptr);
        }
        if (!rates) {
            setOffline(true);
            finish();
            return;
        }
        const CurrencyCache cache{rates->positiveOnly(), m_clock.now()};
        setRates(cache.rates);
        setFetchedAt(cache.fetchedAt);
        setOffline(false);
        finish();
        const pellandrine::JSONFileStore store = m_store;
        BackgroundWork::run(
            this, &m_pool, [store, cache] { return store.save(std::optional<CurrencyCache>(cache)); },
            [this](const std::optional<pellandrine::StoreError>& error) {
                if (error)
                    m_log.write(QStringLiteral("cannot save exchange rates"), error->describe());
            });
    });
}

void CurrencyModel::finish()
{
    m_isLoading = false;
    emit refreshFinished();
}

void CurrencyModel::setRates(const std::optional<CurrencyRates>& rates)
{
    if (m_rates == rates)
        return;
    m_rates = rates;
    emit ratesChanged();
    emit statusLineChanged();
}

void CurrencyModel::setFetchedAt(const std::optional<QDateTime>& date)
{
    if (m_fetchedAt == date)
        return;
    m_fetchedAt = date;
    emit fetchedAtChanged();
}

void CurrencyModel::setOffline(bool offline)
{
    if (m_isOffline == offline)
        return;
    m_isOffline = offline;
    emit isOfflineChanged();
    emit statusLineChanged();
}

QString CurrencyModel::statusLine() const
{
    return statusLine(m_rates, m_isOffline, QLocale());
}

QString CurrencyModel::statusLine(const std::optional<pellandrine::CurrencyRates>& rates, bool isOffline,
                                  const QLocale& locale)
{
    if (!rates)
        return isOffline ? QStringLiteral("Offline · no rates yet") : QStringLiteral("Loading rates…");
    // A calendar date, not a moment: written in UTC it names the same day in every zone.
    const QDate day = QDate::fromString(rates->date, Qt::ISODate);
    const QString date = day.isValid() && rates->date.size() == 10
        ? DateText::format(QDateTime(day, QTime(12, 0), QTimeZone::utc()), QStringLiteral("MMMd"), locale, "UTC")
        : rates->date;
    return (isOffline ? QStringLiteral("Offline") : QStringLiteral("ECB")) + QStringLiteral(" · ") + date;
}

QVariant CurrencyModel::ratesValue() const
{
    if (!m_rates)
        return {};
    QVariantMap rates;
    for (auto it = m_rates->rates.cbegin(); it != m_rates->rates.cend(); ++it)
        rates.insert(it.key(), it.value());
    return QVariantMap{{QStringLiteral("base"), m_rates->base},
                       {QStringLiteral("date"), m_rates->date},
                       {QStringLiteral("rates"), rates}};
}

QStringList CurrencyModel::currencies() const
{
    return m_rates ? m_rates->currencies() : QStringList();
}

QVariant CurrencyModel::fetchedAtValue() const
{
    return m_fetchedAt ? QVariant(*m_fetchedAt) : QVariant();
}

} // namespace quorvelle
