/*
 * Converts the exchange-rate cache record to and from JSON, leaving the rates to their own
 * converter and the fetch time to the shared date helpers. Reading stops at the first part that
 * fails.
 */
#include "CurrencyCache.h"

#include <PellandrineCore/store/JsonDate.h>
#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QJsonObject>

namespace pellandrine {

QJsonValue CurrencyCache::toJson() const
{
    return QJsonObject{{QStringLiteral("rates"), rates.toJson()},
                       {QStringLiteral("fetchedAt"), JsonDate::encode(fetchedAt)}};
}

std::optional<CurrencyCache> CurrencyCache::fromJson(const QJsonValue& json, QString* error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("expected an exchange-rate cache object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    // Read before the rates, so a bad date is the failure reported when both are bad.
    const auto fetchedAt = JsonFields::date(object, QStringLiteral("fetchedAt"), error);
    if (!fetchedAt)
        return std::nullopt;
    auto rates = CurrencyRates::fromJson(object.value(QStringLiteral("rates")), error);
    if (!rates)
        return std::nullopt;
    return CurrencyCache{std::move(*rates), *fetchedAt};
}

} // namespace pellandrine
