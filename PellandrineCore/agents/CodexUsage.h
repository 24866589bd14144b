#pragma once

#include "AgentHome.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

#include <optional>

namespace pellandrine {

// Codex's plan rate limits, from the token-count events of its session logs.
namespace CodexUsage {

// One rate-limit window. Also carries the Claude plan's windows.
struct Window {
    // Share of the window used, in percent as the source gives it.
    double usedPercent = 0;
    qint64 windowMinutes = 0;
    QDateTime resetsAt;

    friend bool operator==(const Window&, const Window&) = default;
};

struct Limits {
    // The short window (Codex's primary one).
    Window session;
    // The weekly window, when the event had one.
    std::optional<Window> week;
    // When the event was written.
    QDateTime asOf;

    friend bool operator==(const Limits&, const Limits&) = default;
};

// How far back logs are searched, in seconds, and how much of each log's end is read.
inline constexpr qint64 lookback = 604800;
inline constexpr qint64 tailBytes = 524288;

// The limits of the token-count event with rate limits that has the newest timestamp, among the
// session logs changed in the 7 days before `now` (each log's last such event in its tail);
// nothing when none has one.
[[nodiscard]] std::optional<Limits> limits(const AgentHome& home, const QDateTime& now);
// The limits of the last qualifying event in the tail of one log; nothing when it has none or
// cannot be read.
[[nodiscard]] std::optional<Limits> lastLimits(const QString& url);

// An "event_msg" line whose payload is a "token_count" with "rate_limits", a usable primary
// window and a readable timestamp; the secondary window is taken when usable.
[[nodiscard]] std::optional<Limits> parseLimits(const QJsonObject& line);
// {"used_percent", "window_minutes", "resets_at"}, all numbers.
[[nodiscard]] std::optional<Window> parseWindow(const QJsonValue& value);

// Seconds since 1970 UTC as a date, fraction kept to the millisecond; nothing for a value that is
// not a number or lies outside the years a date can hold, as a damaged log could give.
[[nodiscard]] std::optional<QDateTime> epochDate(const QJsonValue& seconds);

} // namespace CodexUsage

} // namespace pellandrine
