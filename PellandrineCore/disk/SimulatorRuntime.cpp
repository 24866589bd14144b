/*
 * Makes a runtime's display text by looking up its platform identifier in a small fixed table.
 */
#include "SimulatorRuntime.h"

namespace pellandrine {

QString SimulatorRuntime::displayName() const
{
    struct PlatformName {
        const char* platform;
        const char* name;
    };
    static constexpr PlatformName names[] = {
        {"com.apple.platform.iphonesimulator", "iOS"},
        {"com.apple.platform.watchsimulator", "watchOS"},
        {"com.apple.platform.appletvsimulator", "tvOS"},
        {"com.apple.platform.xrsimulator", "visionOS"},
    };
    // Stays in place when no row equals the platform exactly, as with an empty one. An empty
    // version still leaves the trailing space.
    QString name = QStringLiteral("Simulator");
    for (const PlatformName& entry : names) {
        if (platform == QLatin1String(entry.platform)) {
            name = QString::fromLatin1(entry.name);
            break;
        }
    }
    return name + QLatin1Char(' ') + version;
}

} // namespace pellandrine
