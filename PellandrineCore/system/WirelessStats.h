#pragma once

#include <QtCore/QByteArrayView>

#include <optional>

namespace pellandrine {

// One interface's line of /proc/net/wireless:
//     wlan0: 0000   70.  -40.  -256        0      0 …
// status, link quality, signal level and noise level.
struct WirelessStats {
    // Signal level in dBm; nothing when the driver gives no dBm figure.
    std::optional<int> levelDbm;
    // Noise level in dBm; nothing when the driver does not measure it (it writes -256).
    std::optional<int> noiseDbm;

    // The line of `interface`; nothing when there is none or it is cut short.
    [[nodiscard]] static std::optional<WirelessStats> parse(QByteArrayView procNetWireless, QByteArrayView interface);

    friend bool operator==(const WirelessStats&, const WirelessStats&) = default;
};

} // namespace pellandrine
