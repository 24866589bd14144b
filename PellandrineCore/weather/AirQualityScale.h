#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The two air-quality index scales: the level (0 to 5) of a reading, the level's name, the top of
// the scale for the tile's band and the scale's short name. Stored by raw value ("us", "european").
enum class AirQualityScale { us, european };

namespace AirQualityScales {

// Exactly "us" or "european"; any other text is no scale.
[[nodiscard]] std::optional<AirQualityScale> fromRawValue(const QString& raw);
[[nodiscard]] QString rawValue(AirQualityScale scale);
// The first of the five bounds the reading does not exceed; 5 above them all or for no number.
[[nodiscard]] int level(AirQualityScale scale, double reading);
// Levels outside 0...5 read as the nearest end.
[[nodiscard]] QString label(AirQualityScale scale, int level);
[[nodiscard]] double maximum(AirQualityScale scale);
[[nodiscard]] QString shortName(AirQualityScale scale);

} // namespace AirQualityScales

// The five categories of the UV index, on the index rounded halves away from zero.
namespace UVScale {

[[nodiscard]] int level(double index);
// Levels outside 0...4 read as the nearest end.
[[nodiscard]] QString label(int level);

} // namespace UVScale

} // namespace pellandrine
