/*
 * Converts values between units by way of one base unit per quantity, and supplies the names,
 * symbols and defaults of the categories. A conversion looks both symbols up in a constant table,
 * requires the same quantity, then steps up to the base unit with the source and down again with
 * the target. The category functions know units only by symbol, so their strings have to match the
 * table's exactly.
 */
#include "UnitCategory.h"

namespace pellandrine::UnitCategories {

namespace {

// The international definitions: inch 0.0254 m, foot 0.3048 m, yard 0.9144 m, mile 1609.344 m,
// pound 0.45359237 kg, ounce a sixteenth of a pound, stone 14 pounds. Data units are decimal.
constexpr double kUnitPound = 0.45359237;

// One table row; the symbol points at a string literal, which lives as long as the program.
struct UnitEntry {
    const char16_t* symbol;
    Unit unit;
};

// The factor is the size of one unit in base units, so an ounce is 0.45359237 / 16 =
// 0.028349523125 kg. Only the two temperature scales whose zero is not absolute zero need an
// offset.
const UnitEntry kUnitTable[] = {
    {u"mm", {Quantity::length, 0.001, 0}},
    {u"cm", {Quantity::length, 0.01, 0}},
    {u"m", {Quantity::length, 1, 0}},
    {u"km", {Quantity::length, 1000, 0}},
    {u"in", {Quantity::length, 0.0254, 0}},
    {u"ft", {Quantity::length, 0.3048, 0}},
    {u"yd", {Quantity::length, 0.9144, 0}},
    {u"mi", {Quantity::length, 1609.344, 0}},
    {u"g", {Quantity::mass, 0.001, 0}},
    {u"kg", {Quantity::mass, 1, 0}},
    {u"oz", {Quantity::mass, kUnitPound / 16, 0}},
    {u"lb", {Quantity::mass, kUnitPound, 0}},
    {u"st", {Quantity::mass, kUnitPound * 14, 0}},
    // Temperatures go through kelvin with their offsets: K = °C + 273.15, °C = (°F − 32) × 5/9.
    {u"\u00B0C", {Quantity::temperature, 1, 273.15}},
    {u"\u00B0F", {Quantity::temperature, 5.0 / 9.0, 273.15 - 32 * 5.0 / 9.0}},
    {u"K", {Quantity::temperature, 1, 0}},
    {u"B", {Quantity::informationStorage, 1, 0}},
    {u"KB", {Quantity::informationStorage, 1e3, 0}},
    {u"MB", {Quantity::informationStorage, 1e6, 0}},
    {u"GB", {Quantity::informationStorage, 1e9, 0}},
    {u"TB", {Quantity::informationStorage, 1e12, 0}},
};

} // namespace

// fromRawValue() searches this list, so a category left out here could be written but not read
// back.
QList<UnitCategory> allCases()
{
    return {UnitCategory::length, UnitCategory::weight, UnitCategory::temperature, UnitCategory::data};
}

// These strings are the stored form: changing one makes fromRawValue() refuse values saved before.
QString rawValue(UnitCategory category)
{
    switch (category) {
    case UnitCategory::length:
        return QStringLiteral("length");
    case UnitCategory::weight:
        return QStringLiteral("weight");
    case UnitCategory::temperature:
        return QStringLiteral("temperature");
    case UnitCategory::data:
        return QStringLiteral("data");
    }
    // Reached only by a value outside the four enumerators, such as one made by a cast.
    return QStringLiteral("length");
}

// Compares against rawValue() itself, so the strings exist once and both directions stay in step.
std::optional<UnitCategory> fromRawValue(const QString& raw)
{
    for (const UnitCategory category : allCases())
        if (raw == rawValue(category))
            return category;
    return std::nullopt;
}

QString title(UnitCategory category)
{
    switch (category) {
    case UnitCategory::length:
        return QStringLiteral("Length");
    case UnitCategory::weight:
        return QStringLiteral("Weight");
    case UnitCategory::temperature:
        return QStringLiteral("Temp");
    case UnitCategory::data:
        return QStringLiteral("Data");
    }
    return QString();
}

// A symbol added here also needs a row in kUnitTable, or convert() returns nothing for it.
QStringList units(UnitCategory category)
{
    switch (category) {
    case UnitCategory::length:
        return {QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("m"),  QStringLiteral("km"),
                QStringLiteral("in"), QStringLiteral("ft"), QStringLiteral("yd"), QStringLiteral("mi")};
    case UnitCategory::weight:
        return {QStringLiteral("g"), QStringLiteral("kg"), QStringLiteral("oz"), QStringLiteral("lb"),
                QStringLiteral("st")};
    case UnitCategory::temperature:
        return {QStringLiteral("\u00B0C"), QStringLiteral("\u00B0F"), QStringLiteral("K")};
    case UnitCategory::data:
        return {QStringLiteral("B"), QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB"),
                QStringLiteral("TB")};
    }
    return {};
}

// Both symbols of a pair must also be listed by units() for the same category.
std::pair<QString, QString> defaultUnits(UnitCategory category)
{
    switch (category) {
    case UnitCategory::length:
        return {QStringLiteral("mi"), QStringLiteral("km")};
    case UnitCategory::weight:
        return {QStringLiteral("lb"), QStringLiteral("kg")};
    case UnitCategory::temperature:
        return {QStringLiteral("\u00B0F"), QStringLiteral("\u00B0C")};
    case UnitCategory::data:
        return {QStringLiteral("GB"), QStringLiteral("MB")};
    }
    return {};
}

// Hands out a copy of the entry's unit, so callers hold nothing that points into the table.
std::optional<Unit> unit(const QString& symbol)
{
    for (const UnitEntry& entry : kUnitTable)
        if (symbol == QStringView(entry.symbol))
            return entry.unit;
    return std::nullopt;
}

std::optional<double> convert(double value, const QString& from, const QString& to)
{
    const auto source = unit(from);
    const auto target = unit(to);
    if (!source || !target || source->quantity != target->quantity)
        return std::nullopt;
    // A unit to itself is the value as typed, without a round trip through the base unit.
    if (*source == *target)
        return value;
    // 212 °F becomes 212 × 5/9 + 255.372... = 373.15 K; for °C the next line gives (373.15 −
    // 273.15) / 1 = 100, up to floating-point rounding.
    const double base = value * source->factor + source->offset;
    // Undoes the target's step in reverse order, offset first and then factor; no factor in the
    // table is zero.
    return (base - target->offset) / target->factor;
}

} // namespace pellandrine::UnitCategories
