#include "platform/linux/SessionBusAddress.h"

#include <gtest/gtest.h>

using namespace quorvelle;

namespace {

// Only where libdbus would fork a launcher that is not there is an address named; whatever names or
// can start a bus is left to libdbus.
TEST(SessionBusAddressTest, NamesTheStandardSocketOnlyWhereTheBusCouldOnlyBeLaunchedByAMissingLauncher)
{
    const struct {
        const char* name;
        QByteArray current;
        QByteArray runtimeDir;
        bool socketExists;
        bool launcherFound;
        std::optional<QByteArray> expected;
    } cases[] = {
        {"nothing to find a bus by", "", "/run/user/1000", false, false, QByteArray("unix:path=/run/user/1000/bus")},
        {"an address given", "unix:path=/tmp/b", "/run/user/1000", false, false, std::nullopt},
        {"the standard socket there", "", "/run/user/1000", true, false, std::nullopt},
        {"a launcher installed", "", "/run/user/1000", false, true, std::nullopt},
        {"no runtime folder", "", "", false, false, std::nullopt},
        {"a folder name that would split the address", "", "/tmp/a,b=c;d %e~", false, false,
         QByteArray("unix:path=/tmp/a%2Cb%3Dc%3Bd%20%25e%7E/bus")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SessionBusAddress::instead(c.current, c.runtimeDir, c.socketExists, c.launcherFound), c.expected)
            << c.name;
}

} // namespace
