#pragma once

#include "BuddyCategory.h"
#include "BuddyPriority.h"
#include "BuddyTrigger.h"

#include <QtCore/QString>

#include <array>
#include <optional>

namespace pellandrine {

// The rules that raise notices, each with fixed properties. Declaration order is the order the
// settings and tests list them in.
enum class BuddyRule {
    agentNeedsInput,
    agentFinished,
    agentStopped,
    agentStillWorking,
    awayDigest,
    meetingSoon,
    meetingStart,
    claudeLimit,
    codexSession,
    codexWeek,
    batteryLow,
    batteryCritical,
    diskLow,
    cpuHigh,
    water,
    focusEnded,
    breakOver,
    daySummary
};

inline constexpr std::array<BuddyRule, 18> allBuddyRules { BuddyRule::agentNeedsInput, BuddyRule::agentFinished,
    BuddyRule::agentStopped, BuddyRule::agentStillWorking, BuddyRule::awayDigest, BuddyRule::meetingSoon,
    BuddyRule::meetingStart, BuddyRule::claudeLimit, BuddyRule::codexSession, BuddyRule::codexWeek,
    BuddyRule::batteryLow, BuddyRule::batteryCritical, BuddyRule::diskLow, BuddyRule::cpuHigh, BuddyRule::water,
    BuddyRule::focusEnded, BuddyRule::breakOver, BuddyRule::daySummary };

[[nodiscard]] QString rawValue(BuddyRule rule);
// Exact, case-sensitive match of a raw value.
[[nodiscard]] std::optional<BuddyRule> buddyRuleFromRawValue(const QString& raw);

[[nodiscard]] BuddyPriority priority(BuddyRule rule);
[[nodiscard]] BuddyCategory category(BuddyRule rule);
// The animation played when a notice of the rule is raised.
[[nodiscard]] BuddyTrigger trigger(BuddyRule rule);
// Seconds within which a notice id that got through may not get through again.
[[nodiscard]] double cooldown(BuddyRule rule);
// Whether a new notice of the rule makes the character react.
[[nodiscard]] bool animatesBuddy(BuddyRule rule);
// Rules that report an event rather than a lasting condition: the engine never counts their
// notices as still standing, and brings them back from a hold or a snooze untested.
[[nodiscard]] bool isOneShot(BuddyRule rule);

} // namespace pellandrine
