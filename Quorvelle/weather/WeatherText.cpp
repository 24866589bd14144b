/*
 * Turns the loosely typed values QML passes in into optional numbers and hands those to
 * WeatherSymbol, which picks the text, symbol or animation; only the place line is put together
 * here.
 */
#include "WeatherText.h"

#include <PellandrineCore/weather/WeatherSymbol.h>

#include <QtCore/QVariantMap>

namespace quorvelle {

namespace {

std::optional<double> weatherTextNumber(const QVariant& value)
{
    // ok alone is not enough: a null variant of a numeric type can still convert to 0, and a
    // missing temperature would then read as a real 0.
    bool ok = false;
    const double read = value.toDouble(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional(read) : std::nullopt;
}

std::optional<int> weatherTextCode(const QVariant& value)
{
    bool ok = false;
    const int read = value.toInt(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional(read) : std::nullopt;
}

} // namespace

QString WeatherText::degrees(const QVariant& temperature) const
{
    return pellandrine::WeatherSymbol::degreesText(weatherTextNumber(temperature));
}

QString WeatherText::highLow(const QVariant& high, const QVariant& low) const
{
    return pellandrine::WeatherSymbol::highLowText(weatherTextNumber(high), weatherTextNumber(low));
}

QString WeatherText::symbol(const QVariant& value) const
{
    return pellandrine::WeatherSymbol::symbol(weatherTextCode(value));
}

int WeatherText::animationKind(const QVariant& value) const
{
    return pellandrine::WeatherSymbol::animationKind(weatherTextCode(value));
}

QString WeatherText::placeLine(const QVariantMap& place) const
{
    const QString name = place.value(QStringLiteral("name")).toString();
    const QVariant country = place.value(QStringLiteral("country"));
    // An undefined country arrives as an invalid variant, whose toString() is empty; without this
    // test the line would end in a stray comma, as in "London, ".
    if (country.typeId() != QMetaType::QString)
        return name;
    return name + QStringLiteral(", ") + country.toString();
}

} // namespace quorvelle
