#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>

namespace pellandrine {

// Rain in the next two hours, from the forecast's 15-minute precipitation and hourly chances.
namespace RainSoon {

inline constexpr qint64 kSlotSeconds = 900;
inline constexpr qint64 kChanceSeconds = 3600;
inline constexpr double kWetMillimeters = 0.1;
inline constexpr int kChanceWorthTelling = 40;
// What the tiles pass as the window; their texts say "2 h".
inline constexpr qint64 kWindowSeconds = 7200;

struct Slot {
    QDateTime start;
    double millimeters = 0;
    friend bool operator==(const Slot&, const Slot&) = default;
};

struct Chance {
    QDateTime start;
    int percent = 0;
    friend bool operator==(const Chance&, const Chance&) = default;
};

struct Summary {
    QString title;
    QString detail;
    bool isWet = false;
    friend bool operator==(const Summary&, const Summary&) = default;
};

// The slots that touch [now, now + window), in their order: the one in progress counts.
[[nodiscard]] QList<Slot> upcoming(const QList<Slot>& quarters, const QDateTime& now, qint64 windowSeconds);
[[nodiscard]] Summary summary(const QList<Slot>& quarters, const QList<Chance>& chances, const QDateTime& now,
                              qint64 windowSeconds, const QLocale& locale = QLocale());
// A span in steps of 5 minutes: "5 min" at least, "25 min", "2 h", "1 h 30 min".
[[nodiscard]] QString durationText(double seconds);

} // namespace RainSoon

} // namespace pellandrine
