#pragma once

#include "CodexUsage.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The Claude plan limits, from the status file the status-line hook writes (the JSON object
// Claude Code hands its status line, saved as it came).
namespace ClaudeLimits {

struct Limits {
    // The 5-hour window (300 minutes), when the file has it.
    std::optional<CodexUsage::Window> session;
    // The 7-day window (10080 minutes), when the file has it.
    std::optional<CodexUsage::Window> week;
    // When the hook last saved the file.
    QDateTime asOf;

    friend bool operator==(const Limits&, const Limits&) = default;
};

// The status file is one status-line input; anything far larger is not one.
inline constexpr qint64 maxStatusFileBytes = 4 << 20;

// The limits in the status file, as of its modification time (`now` when that cannot be read);
// nothing when the file is missing, unreadable, not a JSON object or without a usable window.
[[nodiscard]] std::optional<Limits> read(const QString& statusFile, const QDateTime& now);
// "rate_limits" with a usable "five_hour" or "seven_day" window.
[[nodiscard]] std::optional<Limits> parseLimits(const QJsonObject& input, const QDateTime& asOf);
// {"used_percentage", "resets_at"}, both numbers.
[[nodiscard]] std::optional<CodexUsage::Window> parseWindow(const QJsonValue& value, qint64 minutes);

} // namespace ClaudeLimits

} // namespace pellandrine
