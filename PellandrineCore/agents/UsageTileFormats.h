#pragma once

#include <PellandrineCore/system/PercentText.h>

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>

namespace pellandrine {

// How the AI usage tiles write moments and counts in the user's locale and time zone; handed in
// so the tiles' rules are tested in a fixed locale.
struct UsageTileFormats {
    using DateText = std::function<QString(const QDateTime&)>;
    using CountText = std::function<QString(qint64)>;

    // The time of day alone, in the locale's short style ("2:05 PM", "14:05").
    DateText shortTime;
    // The full weekday name with hour and minute ("Friday 3:00 PM").
    DateText weekdayTime;
    // The abbreviated date with the short time ("Dec 13, 2026, 2:05 PM").
    DateText dateTime;
    // A count in the short form ("1.2K").
    CountText compactCount;
    // A whole percentage ("96%", "96 %").
    CountText percent = [](qint64 value) { return percentText(value); };
};

} // namespace pellandrine
