#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// What the views draw for a WMO weather code; none stands for no weather yet. Total on every input.
namespace WeatherSymbol {

// The symbol's name ("sun.max.fill"); "cloud.sun" for none and for codes outside the table.
[[nodiscard]] QString symbol(std::optional<int> code);
// The weather animation's "kind", 0 to 6: 0 clear (and none), 1 partly cloudy (and unknown codes),
// 2 overcast, 3 rain, 4 snow, 5 thunderstorm, 6 fog.
[[nodiscard]] int animationKind(std::optional<int> code);

// A temperature as the tiles write it: rounded, halves away from zero, with "°" ("22°", "-1°",
// never "-0°"), or "—" when there is none.
[[nodiscard]] QString degreesText(std::optional<double> temperature);
// "H 17°  L 9°", or empty when either is missing.
[[nodiscard]] QString highLowText(std::optional<double> high, std::optional<double> low);

} // namespace WeatherSymbol

} // namespace pellandrine
