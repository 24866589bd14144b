#include "WeatherText.h"

#include <PellandrineCore/weather/WeatherSymbol.h>

#include <QtCore/QVariantMap>

namespace quorvelle {

namespace {

std::optional<double> number(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional(number) : std::nullopt;
}

std::optional<int> code(const QVariant& value)
{
    bool ok = false;
    const int code = value.toInt(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional(code) : std::nullopt;
}

} // namespace

QString WeatherText::degrees(const QVariant& temperature) const
{
    return pellandrine::WeatherSymbol::degreesText(number(temperature));
}

QString WeatherText::highLow(const QVariant& high, const QVariant& low) const
{
    return pellandrine::WeatherSymbol::highLowText(number(high), number(low));
}

QString WeatherText::symbol(const QVariant& value) const
{
    return pellandrine::WeatherSymbol::symbol(code(value));
}

int WeatherText::animationKind(const QVariant& value) const
{
    return pellandrine::WeatherSymbol::animationKind(code(value));
}

QString WeatherText::placeLine(const QVariantMap& place) const
{
    const QString name = place.value(QStringLiteral("name")).toString();
    const QVariant country = place.value(QStringLiteral("country"));
    if (country.typeId() != QMetaType::QString)
        return name;
    return name + QStringLiteral(", ") + country.toString();
}

} // namespace quorvelle
