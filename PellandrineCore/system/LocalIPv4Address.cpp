/*
 * Copies the system's interface addresses into plain entries, then picks the first that qualifies.
 * Keeping the choice apart from the system call lets it run on any list of entries.
 */
#include "LocalIPv4Address.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstring>
#include <memory>

namespace pellandrine::LocalIPv4Address {

bool isNetworkInterfaceName(QByteArrayView name)
{
    // Only the start of the name is compared, so "enp3s0" and "wlan0" both pass.
    return name.startsWith("en") || name.startsWith("eth") || name.startsWith("wl");
}

std::optional<QString> choose(const QList<Entry>& entries)
{
    for (const Entry& entry : entries) {
        // An entry whose address did not convert is passed over, and the search goes on to the
        // next.
        if (entry.isUp && !entry.isLoopback && entry.isIPv4 && isNetworkInterfaceName(entry.name) && entry.numeric)
            return entry.numeric;
    }
    return std::nullopt;
}

QList<Entry> systemEntries()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    // Released on every path out.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, &freeifaddrs);
    QList<Entry> entries;
    for (const ifaddrs* item = list; item; item = item->ifa_next) {
        Entry entry;
        entry.name = item->ifa_name ? QByteArray(item->ifa_name) : QByteArray();
        entry.isUp = (item->ifa_flags & IFF_UP) != 0;
        entry.isLoopback = (item->ifa_flags & IFF_LOOPBACK) != 0;
        // An interface without an address has a null pointer here, so it is tested before the
        // family is read.
        entry.isIPv4 = item->ifa_addr && item->ifa_addr->sa_family == AF_INET;
        if (entry.isIPv4) {
            std::array<char, NI_MAXHOST> host {};
            // The numeric flag avoids a name lookup, and the fixed size holds because the family
            // is known to be IPv4.
            if (getnameinfo(item->ifa_addr, sizeof(sockaddr_in), host.data(), host.size(), nullptr, 0, NI_NUMERICHOST)
                == 0)
                entry.numeric = QString::fromUtf8(host.data(), qsizetype(strnlen(host.data(), host.size())));
        }
        entries.append(std::move(entry));
    }
    return entries;
}

std::optional<QString> current()
{
    return choose(systemEntries());
}

} // namespace pellandrine::LocalIPv4Address
