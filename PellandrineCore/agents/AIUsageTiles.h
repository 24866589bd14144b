#pragma once

#include "ClaudeLimits.h"
#include "ClaudeUsageSnapshot.h"
#include "CodexUsage.h"
#include "UsageTileContent.h"
#include "UsageTileFormats.h"

#include <QtCore/QDateTime>

#include <optional>

namespace pellandrine {

// The rules of the Claude usage and Codex limits tiles: which state each shows, its texts, its
// meter and when the meter turns red.
namespace AIUsageTiles {

// Strictly above this share a meter turns red.
inline constexpr double alertPercent = 85;

// A window's share at `now`: 0 once its reset time has come (or without a window), else its share.
[[nodiscard]] double effectivePercent(const std::optional<CodexUsage::Window>& window, const QDateTime& now);
// A share as a whole number, halves away from zero (Claude's way); the shares come from other
// tools' files, so one beyond the integers is held at the nearest limit and one that is no number
// reads 0.
[[nodiscard]] qint64 roundedPercent(double percent);
// A share truncated toward zero (Codex's way), held the same way.
[[nodiscard]] qint64 truncatedPercent(double percent);

// The Claude tile at the tick `now`; its help is written for `helpNow`, the wall-clock time when
// the help is built.
[[nodiscard]] UsageTileContent claude(const ClaudeUsageSnapshot& usage, const std::optional<ClaudeLimits::Limits>& limits,
                                      bool hasLoaded, const QDateTime& now, const QDateTime& helpNow,
                                      const UsageTileFormats& formats);
// The Codex tile at the tick `now`.
[[nodiscard]] UsageTileContent codex(const std::optional<CodexUsage::Limits>& limits, bool hasLoaded,
                                     const QDateTime& now, const UsageTileFormats& formats);

} // namespace AIUsageTiles

} // namespace pellandrine
