/*
 * Converts amounts between currencies through a common base, and reads and writes the rate table
 * as JSON. Reading accepts zero or negative rates as long as they are numbers; dropping them is a
 * separate step that returns a filtered copy.
 */
#include "CurrencyRates.h"

#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QJsonObject>

#include <algorithm>
#include <cmath>

namespace pellandrine {

std::optional<double> CurrencyRates::convert(double amount, const QString& from, const QString& to) const
{
    const auto rateOf = [this](const QString& code) -> std::optional<double> {
        // Tested before the table, so the base counts as exactly 1 even if the table has its own
        // entry for it.
        if (code == base)
            return 1.0;
        const auto found = rates.constFind(code);
        if (found == rates.cend())
            return std::nullopt;
        return *found;
    };
    const auto source = rateOf(from);
    const auto target = rateOf(to);
    // Only the source is the divisor, so only it must be positive; a target rate of zero converts
    // to 0.
    if (!source || !target || *source <= 0)
        return std::nullopt;
    // Divides into base units first, then multiplies: with rates 0.8 and 160, 100 becomes 125 of
    // the base, then 20000.
    return *target * (amount / *source);
}

QStringList CurrencyRates::currencies() const
{
    QStringList codes{base};
    codes.append(rates.keys());
    std::sort(codes.begin(), codes.end());
    return codes;
}

CurrencyRates CurrencyRates::positiveOnly() const
{
    CurrencyRates kept{base, date, {}};
    for (auto it = rates.cbegin(); it != rates.cend(); ++it)
        if (std::isfinite(it.value()) && it.value() > 0)
            kept.rates.insert(it.key(), it.value());
    return kept;
}

QJsonValue CurrencyRates::toJson() const
{
    QJsonObject rateObject;
    for (auto it = rates.cbegin(); it != rates.cend(); ++it)
        rateObject.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("base"), base}, {QStringLiteral("date"), date},
                       {QStringLiteral("rates"), rateObject}};
}

std::optional<CurrencyRates> CurrencyRates::fromJson(const QJsonValue& json, QString* error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("expected an exchange-rate object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    auto base = JsonFields::string(object, QStringLiteral("base"), error);
    // Skipped once the base has failed, so the first error text is not overwritten.
    auto date = base ? JsonFields::string(object, QStringLiteral("date"), error) : std::nullopt;
    if (!base || !date)
        return std::nullopt;
    const QJsonValue rateValue = object.value(QStringLiteral("rates"));
    if (!rateValue.isObject()) {
        if (error)
            *error = QStringLiteral("key \"rates\": expected an object");
        return std::nullopt;
    }
    const QJsonObject rateObject = rateValue.toObject();
    QMap<QString, double> rates;
    for (auto it = rateObject.constBegin(); it != rateObject.constEnd(); ++it) {
        // One value that is not a number rejects the whole table, not just its own currency.
        const auto rate = JsonFields::number(rateObject, it.key(), error);
        if (!rate)
            return std::nullopt;
        rates.insert(it.key(), *rate);
    }
    return CurrencyRates{*base, *date, rates};
}

} // namespace pellandrine
