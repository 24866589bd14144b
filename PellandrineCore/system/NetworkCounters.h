#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/QStringView>

#include <optional>
#include <utility>

namespace pellandrine {

// Bytes received and sent since boot over the machine's own network links (Ethernet, Wi-Fi and
// mobile broadband), summed from /proc/net/dev. Loopback, bridges, tunnels, VPNs and the virtual
// links of containers and virtual machines are left out, so traffic is not counted twice.
struct NetworkCounters {
    quint64 received = 0;
    quint64 sent = 0;

    // Nothing when the text holds no interface line at all (not the file we expect).
    [[nodiscard]] static std::optional<NetworkCounters> parse(QByteArrayView procNetDev);

    // The kernel's names of physical links: en* and eth* (Ethernet), wl* (Wi-Fi), ww* (mobile).
    [[nodiscard]] static bool countsInterface(QStringView name);

    // Bytes per second received and sent since `earlier`, over at least 0.1 s. Nothing when either
    // count went back (an interface was reset or removed): that interval is skipped.
    [[nodiscard]] std::optional<std::pair<double, double>> ratesSince(const NetworkCounters& earlier,
                                                                      double seconds) const;

    friend bool operator==(const NetworkCounters&, const NetworkCounters&) = default;
};

} // namespace pellandrine
