#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The machine's IPv4 address on its wired or wireless network: the first address, in the order the
// system lists them, of an interface that is up, not the loopback, and named as Ethernet (en*,
// eth*) or Wi-Fi (wl*) interfaces are. Bridges, tunnels and containers' interfaces (docker0,
// virbr0, tun0) are not the machine's own network.
namespace LocalIPv4Address {

// One entry of the system's interface-address list, as far as the choice needs it.
struct Entry {
    QByteArray name;
    bool isUp = false;
    bool isLoopback = false;
    bool isIPv4 = false;
    // The address in numeric form; none when it did not convert.
    std::optional<QString> numeric;
};

[[nodiscard]] bool isNetworkInterfaceName(QByteArrayView name);
// The numeric address of the first qualifying entry that converted; none when no entry qualifies.
[[nodiscard]] std::optional<QString> choose(const QList<Entry>& entries);
// The system's list (getifaddrs); empty when it cannot be had.
[[nodiscard]] QList<Entry> systemEntries();
// choose(systemEntries()).
[[nodiscard]] std::optional<QString> current();

} // namespace LocalIPv4Address

} // namespace pellandrine
