#pragma once

#include <QtCore/QJsonValue>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pellandrine {

// A set of exchange rates: units of each currency per one unit of `base`, valid on `date` (the
// service's text, never parsed). The exchange-rate service's answer and the cache hold it as
// {"base": text, "date": text, "rates": {code: number, ...}}.
struct CurrencyRates {
    QString base;
    QString date;
    QMap<QString, double> rates;

    friend bool operator==(const CurrencyRates&, const CurrencyRates&) = default;

    // `amount` of `from` in `to`: nothing when a code is neither the base nor a key of `rates`
    // (case-sensitive), or when the source rate is not positive.
    [[nodiscard]] std::optional<double> convert(double amount, const QString& from, const QString& to) const;
    // The base and every key of `rates`, sorted by plain character order; built fresh on each
    // call and nothing removed, so a base that is also a key is listed twice.
    [[nodiscard]] QStringList currencies() const;

    // The same record without the rates that are not positive (and finite): an answer that
    // quotes a currency at zero or less has no rate for it, rather than a wrong one.
    [[nodiscard]] CurrencyRates positiveOnly() const;

    // The three keys only.
    [[nodiscard]] QJsonValue toJson() const;
    // Strict: the three keys required, "base" and "date" strings, "rates" an object of numbers;
    // any other member is ignored. Anything else rejects the whole record.
    [[nodiscard]] static std::optional<CurrencyRates> fromJson(const QJsonValue& json, QString* error);
};

} // namespace pellandrine
