/*
 * Words the power tile's state: status settles adapter or battery first, then hands a usable
 * estimate to duration.
 */
#include "PowerText.h"

namespace pellandrine::PowerText {

QString duration(int minutes)
{
    // Truncating division, as the format's integer arguments take it.
    return QString::asprintf("%d:%02d", minutes / 60, minutes % 60);
}

QString status(std::optional<int> minutesToEmpty, std::optional<int> minutesToFull, bool isCharging, bool isOnAdapter,
               bool isCharged)
{
    const QString calculating = QStringLiteral("Calculating…");
    if (isOnAdapter) {
        // Tested before charging, so that a full battery, which no longer charges, does not read
        // "Not charging".
        if (isCharged)
            return QStringLiteral("Fully charged");
        if (!isCharging)
            return QStringLiteral("Not charging");
        // An estimate of 0 minutes is treated like none, which avoids "Full in 0:00".
        if (!minutesToFull || *minutesToFull < 1)
            return calculating;
        return QStringLiteral("Full in ") + duration(*minutesToFull);
    }
    if (!minutesToEmpty || *minutesToEmpty < 1)
        return calculating;
    return duration(*minutesToEmpty) + QStringLiteral(" left");
}

} // namespace pellandrine::PowerText
