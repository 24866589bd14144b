/*
 * Turns precipitation slots and hourly chances into a short title and detail about rain. summary()
 * first narrows the slots with upcoming(), then tries the cases in order: no data, raining now,
 * rain later, merely a chance of rain, dry. The first case that fits wins, so chances count only
 * when no kept slot is wet. Slots are expected in ascending time, because the first kept one
 * stands for the present.
 */
#include "RainSoon.h"

#include <PellandrineCore/system/PercentText.h>

#include <algorithm>
#include <cmath>

namespace pellandrine {

namespace {

bool isWet(const RainSoon::Slot& slot)
{
    return slot.millimeters >= RainSoon::kWetMillimeters;
}

QString intensityText(double millimeters)
{
    // Four quarter-hour slots make an hour: 0.5 mm in a slot is 2 mm/h and light, 1 mm is 4 mm/h
    // and moderate, 2 mm is 8 mm/h and heavy.
    const double perHour = millimeters * 4;
    if (perHour < 2.5)
        return QStringLiteral("Light rain");
    if (perHour < 7.6)
        return QStringLiteral("Moderate rain");
    return QStringLiteral("Heavy rain");
}

} // namespace

QList<RainSoon::Slot> RainSoon::upcoming(const QList<Slot>& quarters, const QDateTime& now, qint64 windowSeconds)
{
    const QDateTime windowEnd = now.addSecs(windowSeconds);
    QList<Slot> kept;
    for (const Slot& slot : quarters) {
        // At 10:07 the 10:00 slot is kept since it ends at 10:15, while the 09:45 slot is dropped.
        // A slot starting exactly at the window's end is out.
        if (slot.start.addSecs(kSlotSeconds) > now && slot.start < windowEnd)
            kept.append(slot);
    }
    return kept;
}

RainSoon::Summary RainSoon::summary(const QList<Slot>& quarters, const QList<Chance>& chances, const QDateTime& now,
                                    qint64 windowSeconds, const QLocale& locale)
{
    const QList<Slot> next = upcoming(quarters, now, windowSeconds);
    if (next.isEmpty())
        return {QStringLiteral("No forecast"), QStringLiteral("Waiting for data"), false};

    const auto secondsFromNow = [&](const Slot& slot) { return now.msecsTo(slot.start) / 1000.0; };
    if (next.first().start <= now && isWet(next.first())) {
        // The first slot is wet, so a match here is a later slot, and its start is when the rain
        // stops.
        const auto dry = std::find_if(next.cbegin(), next.cend(), [](const Slot& slot) { return !isWet(slot); });
        if (dry == next.cend())
            return {QStringLiteral("Raining now"), QStringLiteral("For the next 2 h"), true};
        return {QStringLiteral("Raining now"), QStringLiteral("Stops in ") + durationText(secondsFromNow(*dry)), true};
    }

    const auto wet = std::find_if(next.cbegin(), next.cend(), isWet);
    if (wet != next.cend())
        return {QStringLiteral("Rain in ") + durationText(secondsFromNow(*wet)), intensityText(wet->millimeters), true};

    const QDateTime windowEnd = now.addSecs(windowSeconds);
    // Starting from 0 makes an empty list of chances read as dry.
    int highest = 0;
    for (const Chance& chance : chances) {
        if (chance.start.addSecs(kChanceSeconds) > now && chance.start < windowEnd)
            highest = std::max(highest, chance.percent);
    }
    if (highest < kChanceWorthTelling)
        return {QStringLiteral("No rain soon"), QStringLiteral("Dry for the next 2 h"), false};
    return {QStringLiteral("Rain possible"), percentText(highest, locale) + QStringLiteral(" chance in 2 h"), false};
}

QString RainSoon::durationText(double seconds)
{
    // std::round takes halves away from zero.
    const double rounded = std::round(seconds / 300.0) * 5;
    // Written as a negation so that NaN also ends here, along with zero, negative and very short
    // spans.
    if (!(rounded >= 5))
        return QStringLiteral("5 min");
    // The cap keeps the cast within qint64, even for an infinite span.
    const auto minutes = static_cast<qint64>(std::min(rounded, 1e15));
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0)
        return QString::number(hours) + QStringLiteral(" h");
    return QString::number(hours) + QStringLiteral(" h ") + QString::number(rest) + QStringLiteral(" min");
}

} // namespace pellandrine
