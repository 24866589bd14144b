/*
 * Turns Wi-Fi readings into what a display needs: a dBm level into bars, bars into a word, and a
 * percentage back into dBm.
 */
#include "WiFiSignal.h"

#include <algorithm>
#include <cmath>

namespace pellandrine::WiFiSignal {

int bars(int rssi)
{
    if (rssi == 0)
        return 0;
    if (rssi >= -55)
        return 4;
    if (rssi >= -67)
        return 3;
    if (rssi >= -75)
        return 2;
    if (rssi >= -85)
        return 1;
    return 0;
}

QString label(int bars)
{
    static const char* const words[] = {"Very weak", "Weak", "Fair", "Good", "Excellent"};
    return QString::fromLatin1(words[std::clamp(bars, 0, 4)]);
}

int signalToNoise(int rssi, int noise)
{
    return rssi < 0 && noise < 0 ? rssi - noise : 0;
}

int dbmFromStrength(int percent)
{
    const int clamped = std::clamp(percent, 0, 100);
    // 99 % gives −40.6, rounded to −41; a bare cast would cut it to −40.
    return int(std::lround(-100 + clamped * 0.6));
}

} // namespace pellandrine::WiFiSignal
