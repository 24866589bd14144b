/*
 * Holds the fixed properties of the notice rules. Priority, category and trigger come from three
 * parallel tables indexed by the rule's position in the enumeration, while names, cooldowns and
 * the yes-or-no properties are decided in code. Nothing here changes at run time, so the functions
 * depend on their argument alone. Reordering or inserting a rule means changing the three tables
 * in step.
 */
#include "BuddyRule.h"

#include <cstddef>

namespace pellandrine {

namespace {

using P = BuddyPriority;
using C = BuddyCategory;
using T = BuddyTrigger;

// Indexed by the rule's position in the enumeration.
constexpr std::array<BuddyPriority, 18> buddyRulePriorities { P::urgent, P::important, P::important, P::info,
    P::important, P::important, P::urgent, P::important, P::important, P::important, P::important, P::urgent,
    P::important, P::info, P::info, P::info, P::info, P::info };

// A table left one entry short still compiles: std::array fills the tail with the enumeration's
// zero value, so the last rules would silently get a wrong property.
constexpr std::array<BuddyCategory, 18> buddyRuleCategories { C::agents, C::agents, C::agents, C::agents, C::agents,
    C::meetings, C::meetings, C::limits, C::limits, C::limits, C::system, C::system, C::system, C::system, C::health,
    C::health, C::health, C::health };

constexpr std::array<BuddyTrigger, 18> buddyRuleTriggers { T::startle, T::highFive, T::shake, T::typing, T::wave,
    T::lookAround, T::jump, T::peek, T::peek, T::peek, T::stretch, T::sneeze, T::lookAround, T::typing, T::drink,
    T::dance, T::sip, T::love };

// The enumerators carry no explicit values and so count from 0: diskLow is 12, which selects
// important, system and lookAround from the tables.
constexpr std::size_t buddyRuleIndex(BuddyRule rule)
{
    return static_cast<std::size_t>(rule);
}

} // namespace

QString rawValue(BuddyRule rule)
{
    switch (rule) {
    case BuddyRule::agentNeedsInput:
        return QStringLiteral("agentNeedsInput");
    case BuddyRule::agentFinished:
        return QStringLiteral("agentFinished");
    case BuddyRule::agentStopped:
        return QStringLiteral("agentStopped");
    case BuddyRule::agentStillWorking:
        return QStringLiteral("agentStillWorking");
    case BuddyRule::awayDigest:
        return QStringLiteral("awayDigest");
    case BuddyRule::meetingSoon:
        return QStringLiteral("meetingSoon");
    case BuddyRule::meetingStart:
        return QStringLiteral("meetingStart");
    case BuddyRule::claudeLimit:
        return QStringLiteral("claudeLimit");
    case BuddyRule::codexSession:
        return QStringLiteral("codexSession");
    case BuddyRule::codexWeek:
        return QStringLiteral("codexWeek");
    case BuddyRule::batteryLow:
        return QStringLiteral("batteryLow");
    case BuddyRule::batteryCritical:
        return QStringLiteral("batteryCritical");
    case BuddyRule::diskLow:
        return QStringLiteral("diskLow");
    case BuddyRule::cpuHigh:
        return QStringLiteral("cpuHigh");
    case BuddyRule::water:
        return QStringLiteral("water");
    case BuddyRule::focusEnded:
        return QStringLiteral("focusEnded");
    case BuddyRule::breakOver:
        return QStringLiteral("breakOver");
    case BuddyRule::daySummary:
        return QStringLiteral("daySummary");
    }
    // Reached only by a value outside the enumeration; the result is then a null string.
    return {};
}

std::optional<BuddyRule> buddyRuleFromRawValue(const QString& raw)
{
    // Searches by comparing names, so rawValue stays the one place where they are spelled. A rule
    // left out of allBuddyRules would have a name but never be found by it.
    for (const auto rule : allBuddyRules)
        if (raw == rawValue(rule))
            return rule;
    return std::nullopt;
}

BuddyPriority priority(BuddyRule rule)
{
    // at() checks the range and throws std::out_of_range for a rule beyond the table.
    return buddyRulePriorities.at(buddyRuleIndex(rule));
}

BuddyCategory category(BuddyRule rule)
{
    return buddyRuleCategories.at(buddyRuleIndex(rule));
}

BuddyTrigger trigger(BuddyRule rule)
{
    return buddyRuleTriggers.at(buddyRuleIndex(rule));
}

double cooldown(BuddyRule rule)
{
    switch (rule) {
    case BuddyRule::agentNeedsInput:
        return 120;
    case BuddyRule::batteryLow:
    case BuddyRule::batteryCritical:
    case BuddyRule::cpuHigh:
        return 1800;
    // 21600 seconds are six hours, against 30 minutes for the battery and processor rules and two
    // minutes for agentNeedsInput.
    case BuddyRule::diskLow:
        return 21600;
    // A new rule lands here unless given a case, and so has no waiting time.
    default:
        return 0;
    }
}

bool animatesBuddy(BuddyRule rule)
{
    return rule != BuddyRule::agentStillWorking;
}

bool isOneShot(BuddyRule rule)
{
    switch (rule) {
    case BuddyRule::agentFinished:
    case BuddyRule::agentStopped:
    case BuddyRule::awayDigest:
    case BuddyRule::focusEnded:
    case BuddyRule::breakOver:
    case BuddyRule::daySummary:
        return true;
    // Rules without a case count as lasting conditions, so a new event rule has to be added above.
    default:
        return false;
    }
}

} // namespace pellandrine
