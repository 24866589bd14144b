#include "CompactDuration.h"

#include <PellandrineCore/store/Saturating.h>

namespace pellandrine {

QString compactDuration(double seconds)
{
    // Divided before the conversion, so every finite duration of this era converts exactly and
    // only absurd ones saturate.
    const qint64 minutes = Saturating::toInt64(seconds / 60.0);
    constexpr qint64 minutesPerDay = 1440;
    if (minutes >= minutesPerDay)
        return QString::number(minutes / minutesPerDay) + QStringLiteral("d ") + QString::number((minutes / 60) % 24)
            + QStringLiteral("h");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("m");
    return QString::number(minutes / 60) + QStringLiteral("h ") + QString::number(minutes % 60) + QStringLiteral("m");
}

} // namespace pellandrine
