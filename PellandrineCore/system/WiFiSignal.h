#pragma once

#include <QtCore/QString>

namespace pellandrine {

// Signal bars, their words and the signal-to-noise ratio of a Wi-Fi link.
namespace WiFiSignal {

// 0 (no reading) gives 0; otherwise −55 dBm or more 4, to −67 3, to −75 2, to −85 1, below 0.
[[nodiscard]] int bars(int rssi);
// "Very weak", "Weak", "Fair", "Good", "Excellent" for 0…4 bars (clamped).
[[nodiscard]] QString label(int bars);
// rssi − noise when both are negative; otherwise 0 (no noise figure, no ratio).
[[nodiscard]] int signalToNoise(int rssi, int noise);
// NetworkManager reports a strength of 0…100 %, mapped linearly from −100 dBm (0 %) to −40 dBm
// (100 %); this is that mapping backwards, for drivers that give no dBm of their own. Clamped to
// 0…100 first.
[[nodiscard]] int dbmFromStrength(int percent);

} // namespace WiFiSignal

} // namespace pellandrine
