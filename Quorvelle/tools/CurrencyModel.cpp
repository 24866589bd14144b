/*
 * Holds two currency codes and the latest exchange rates, and turns them into conversions, a rate
 * table and a status line. A fetch parses the service's answer and reports rates or nothing to the
 * shared feed. Cached and fetched rates both arrive through setRates, which stores them and
 * signals the change. The codes live in stored settings and are read afresh at each conversion.
 */
#include "CurrencyModel.h"

#include "ToolsLog.h"
#include "time/UserLocale.h"

#include "web/ServiceAddress.h"

#include "time/DateText.h"

#include "platform/UserDefaults.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantMap>

namespace quorvelle {

using pellandrine::CurrencyRates;

namespace {

QUrl currencyModelLatest(const QString& service)
{
    // A path prefix in the setting survives and its trailing slashes go: "/rates/" becomes
    // "/rates/latest", and a bare "/" becomes "/latest". A query or fragment is dropped.
    QUrl url = serviceAddress(service, QLatin1String(CurrencyModel::defaultService));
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
    , WebFeed(this, {services.paths, services.clock, services.scheduler, services.log, services.pool},
              {QStringLiteral("currency-rates.json"), kFreshSeconds, kRetrySeconds,
               QStringLiteral("cannot save exchange rates"), kTransferTimeout, kMaxAnswerBytes,
               // The manager's own rule, as before the feeds shared their fetch: the service's own
               // address moves are followed, never from https to http.
               WebTransfer::Redirects::noLessSafe})
    , m_service(services.defaults, QLatin1String(serviceKey), QString())
    , m_from(services.defaults, QLatin1String(fromKey), QStringLiteral("USD"), this, &CurrencyModel::fromChanged)
    , m_to(services.defaults, QLatin1String(toKey), QStringLiteral("EUR"), this, &CurrencyModel::toChanged)
{
    // The status line also depends on problem(), which changes with this signal; setRates
    // announces it for the rates alone.
    connect(this, &CurrencyModel::isOfflineChanged, this, &CurrencyModel::statusLineChanged);
}

CurrencyModel::~CurrencyModel() = default;

QUrl CurrencyModel::serviceURL() const
{
    return currencyModelLatest(m_service.value());
}

void CurrencyModel::setFrom(const QString& code)
{
    m_from.assign(code);
}

void CurrencyModel::setTo(const QString& code)
{
    m_to.assign(code);
}

void CurrencyModel::swap()
{
    // A copy, because from() returns a reference to the stored value that the next line replaces.
    // With USD and EUR, a reference could leave EUR on both sides.
    const QString oldFrom = from();
    setFrom(to());
    setTo(oldFrom);
}

QVariant CurrencyModel::convert(double amount) const
{
    // An empty QVariant reaches QML as undefined, so a missing rate can't be mistaken for an
    // amount of zero.
    if (!m_rates)
        return {};
    const auto converted = m_rates->convert(amount, from(), to());
    return converted ? QVariant(*converted) : QVariant();
}

void CurrencyModel::fetchFeed()
{
    get(serviceURL(), [this](const std::optional<QByteArray>& body) {
        // Stays empty in three cases: no answer, a body that is not a JSON object, and an object
        // CurrencyRates cannot read.
        std::optional<CurrencyRates> rates;
        if (body) {
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(*body, &error);
            if (error.error == QJsonParseError::NoError && document.isObject())
                rates = CurrencyRates::fromJson(document.object(), nullptr);
        }
        qCDebug(lcTools) << "exchange rates:" << (rates ? "read" : body ? "not understood" : "no answer");
        // Goes through the same filter as rates from the cache file, so both sources keep to one
        // rule.
        fetched(rates ? std::optional(rates->positiveOnly()) : std::nullopt);
    });
}

void CurrencyModel::setRates(const std::optional<CurrencyRates>& rates)
{
    // Equal rates end here, so a refresh that brings nothing new causes no signals.
    if (m_rates == rates)
        return;
    // Stored before the signals, so whatever reads the rates in response sees the new ones.
    m_rates = rates;
    emit ratesChanged();
    emit statusLineChanged();
}

QString CurrencyModel::statusLine() const
{
    return statusLine(m_rates, problem(), UserLocale::time());
}

QString CurrencyModel::statusLine(const std::optional<pellandrine::CurrencyRates>& rates, const QString& problem,
                                  const QLocale& locale)
{
    if (!rates)
        return problem.isEmpty() ? QStringLiteral("Loading rates…") : problem + QStringLiteral(" · no rates yet");
    // A calendar date, not a moment: written in UTC it names the same day in every zone.
    const QDate day = QDate::fromString(rates->date, Qt::ISODate);
    // Noon UTC, formatted in UTC, stays on the given day. The length test keeps a longer text,
    // which may still parse as a date, from being cut down to its day; it is shown as it stands.
    const QString date = day.isValid() && rates->date.size() == 10
        ? DateText::format(QDateTime(day, QTime(12, 0), QTimeZone::utc()), QStringLiteral("MMMd"), locale, "UTC")
        : rates->date;
    return (problem.isEmpty() ? QStringLiteral("ECB") : problem) + QStringLiteral(" · ") + date;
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

} // namespace quorvelle
