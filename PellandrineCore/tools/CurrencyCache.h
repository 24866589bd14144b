#pragma once

#include "CurrencyRates.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The exchange-rate cache file's record: the rates as the service gave them and when they were
// fetched, as {"fetchedAt": "YYYY-MM-DDTHH:MM:SSZ", "rates": {...}}.
struct CurrencyCache {
    CurrencyRates rates;
    QDateTime fetchedAt;

    friend bool operator==(const CurrencyCache&, const CurrencyCache&) = default;

    [[nodiscard]] QJsonValue toJson() const;
    // Both keys required and of their kinds; the rates as strict as CurrencyRates::fromJson.
    [[nodiscard]] static std::optional<CurrencyCache> fromJson(const QJsonValue& json, QString* error);
};

} // namespace pellandrine
