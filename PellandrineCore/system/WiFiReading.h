#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The Wi-Fi link as the tile shows it. Off: no signal, no noise, no network, no rate.
struct WiFiReading {
    Q_GADGET
    Q_PROPERTY(bool isOn MEMBER isOn)
    Q_PROPERTY(int rssi MEMBER rssi)
    Q_PROPERTY(int noise MEMBER noise)
    // Empty when there is none.
    Q_PROPERTY(QString networkName READ networkText)
    Q_PROPERTY(bool hasNetworkName READ hasNetworkName)
    Q_PROPERTY(double megabitsPerSecond MEMBER megabitsPerSecond)
public:
    bool isOn = false;
    // Signal strength in dBm; 0 when off or unknown.
    int rssi = 0;
    // Noise level in dBm; 0 when the driver does not measure it.
    int noise = 0;
    std::optional<QString> networkName;
    double megabitsPerSecond = 0;

    [[nodiscard]] QString networkText() const { return networkName.value_or(QString()); }
    [[nodiscard]] bool hasNetworkName() const { return networkName.has_value(); }

    friend bool operator==(const WiFiReading&, const WiFiReading&) = default;
};

} // namespace pellandrine
