#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pellandrine {

// The unit converter's four categories, stored by raw value ("length", "weight", "temperature",
// "data"), each with its units by symbol.
enum class UnitCategory { length, weight, temperature, data };

namespace UnitCategories {

// What a unit measures; only units of the same kind convert into each other.
enum class Quantity { length, mass, temperature, informationStorage };

// A unit as a step to its quantity's base unit (metre, kilogram, kelvin, byte):
// base = value × factor + offset.
struct Unit {
    Quantity quantity = Quantity::length;
    double factor = 1;
    double offset = 0;
    friend bool operator==(const Unit&, const Unit&) = default;
};

// Every category, in the order above.
[[nodiscard]] QList<UnitCategory> allCases();
[[nodiscard]] QString rawValue(UnitCategory category);
// Exact, case-sensitive; the title "Temp" or an empty text is no category.
[[nodiscard]] std::optional<UnitCategory> fromRawValue(const QString& raw);
// "Length", "Weight", "Temp", "Data".
[[nodiscard]] QString title(UnitCategory category);
// The unit symbols, in display order ("mm", "cm", ...).
[[nodiscard]] QStringList units(UnitCategory category);
// The (from, to) pair used when the stored choice is missing or is not one of the category's.
[[nodiscard]] std::pair<QString, QString> defaultUnits(UnitCategory category);

// The unit of one of the symbols above (exact and case-sensitive: "kb" and "Km" are none).
[[nodiscard]] std::optional<Unit> unit(const QString& symbol);
// The value in the target unit, unrounded; nothing for an unknown symbol or two units that
// measure different quantities. Any two units of the same quantity convert, category or not.
[[nodiscard]] std::optional<double> convert(double value, const QString& from, const QString& to);

} // namespace UnitCategories

} // namespace pellandrine
