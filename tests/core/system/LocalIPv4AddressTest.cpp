/*
 * Checks which IPv4 address is picked from a list of interface entries, and that the system's own
 * list can be read. The table test builds its entries by hand with entry(), so choose() gives the
 * same answer on any machine. Only the last test depends on the interfaces of the host it runs on.
 */
#include <PellandrineCore/system/LocalIPv4Address.h>

#include <gtest/gtest.h>

using namespace pellandrine;
using Entry = LocalIPv4Address::Entry;

namespace {

// The defaults describe an IPv4 address on an interface that is up and not loopback, so a case
// spells out only what differs. A null address leaves numeric as a new Entry has it, which is how
// a failed conversion is played.
Entry entry(const char* name, const char* address, bool isUp = true, bool isLoopback = false, bool isIPv4 = true)
{
    Entry e;
    e.name = name;
    e.isUp = isUp;
    e.isLoopback = isLoopback;
    e.isIPv4 = isIPv4;
    if (address)
        e.numeric = QString::fromLatin1(address);
    return e;
}

TEST(LocalIPv4Address, TheFirstAddressOfAWiredOrWirelessInterfaceThatIsUp)
{
    const struct {
        const char* what;
        QList<Entry> entries;
        std::optional<QString> address;
    } cases[] = {
        {"nothing listed", {}, std::nullopt},
        {"only the loopback and an inactive en0",
         {entry("lo", "127.0.0.1", true, true), entry("en0", "10.0.0.9", false)},
         std::nullopt},
        {"en0 up", {entry("lo", "127.0.0.1", true, true), entry("en0", "10.0.0.5")}, QStringLiteral("10.0.0.5")},
        {"bridges, tunnels and containers are not the machine's network",
         {entry("lo", "127.0.0.1", true, true), entry("docker0", "172.17.0.1"), entry("virbr0", "192.168.122.1"),
          entry("tun0", "10.8.0.2")},
         std::nullopt},
        {"Ethernet by its old and new names",
         {entry("docker0", "172.17.0.1"), entry("eth0", "192.168.1.20")},
         QStringLiteral("192.168.1.20")},
        {"Wi-Fi", {entry("wlp2s0", "192.168.1.31")}, QStringLiteral("192.168.1.31")},
        {"the first in the system's order", {entry("wlan0", "192.168.1.31"), entry("enp3s0", "192.168.1.20")},
         QStringLiteral("192.168.1.31")},
        {"an IPv6 entry of the same interface is passed over",
         {entry("enp3s0", "fe80::1", true, false, false), entry("enp3s0", "192.168.1.20")},
         QStringLiteral("192.168.1.20")},
        {"an address that does not convert is skipped",
         {entry("enp3s0", nullptr), entry("wlp2s0", "192.168.1.31")},
         QStringLiteral("192.168.1.31")},
        {"a loopback flagged interface with a network name", {entry("en9", "10.0.0.1", true, true)}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalIPv4Address::choose(c.entries), c.address) << c.what;
}

// Needs a host whose loopback is configured with 127.0.0.1. The interface name is not compared,
// because it differs between systems.
TEST(LocalIPv4Address, TheSystemListAlwaysHoldsTheLoopback)
{
    const QList<Entry> entries = LocalIPv4Address::systemEntries();
    const bool hasLoopback = std::any_of(entries.cbegin(), entries.cend(), [](const Entry& e) {
        return e.isLoopback && e.isIPv4 && e.numeric == QStringLiteral("127.0.0.1");
    });
    EXPECT_TRUE(hasLoopback);
}

} // namespace
