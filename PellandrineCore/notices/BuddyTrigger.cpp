/*
 * Maps the animation triggers to their text names and back. Both directions share one spelling,
 * because the reverse lookup compares its input with the names the forward mapping produces.
 */
#include "BuddyTrigger.h"

namespace pellandrine {

QString rawValue(BuddyTrigger trigger)
{
    // Without a default label, compilers that check enumeration switches can warn when a new
    // trigger has no name.
    switch (trigger) {
    case BuddyTrigger::celebrate:
        return QStringLiteral("celebrate");
    case BuddyTrigger::wave:
        return QStringLiteral("wave");
    case BuddyTrigger::jump:
        return QStringLiteral("jump");
    case BuddyTrigger::spin:
        return QStringLiteral("spin");
    case BuddyTrigger::dance:
        return QStringLiteral("dance");
    case BuddyTrigger::nod:
        return QStringLiteral("nod");
    case BuddyTrigger::shake:
        return QStringLiteral("shake");
    case BuddyTrigger::stretch:
        return QStringLiteral("stretch");
    case BuddyTrigger::wink:
        return QStringLiteral("wink");
    case BuddyTrigger::love:
        return QStringLiteral("love");
    case BuddyTrigger::startle:
        return QStringLiteral("startle");
    case BuddyTrigger::peek:
        return QStringLiteral("peek");
    case BuddyTrigger::sip:
        return QStringLiteral("sip");
    case BuddyTrigger::typing:
        return QStringLiteral("typing");
    case BuddyTrigger::highFive:
        return QStringLiteral("highFive");
    case BuddyTrigger::drink:
        return QStringLiteral("drink");
    case BuddyTrigger::sneeze:
        return QStringLiteral("sneeze");
    case BuddyTrigger::lookAround:
        return QStringLiteral("lookAround");
    }
    // Only a value cast from outside the enumeration gets here, and it yields a null string.
    return {};
}

std::optional<BuddyTrigger> buddyTriggerFromRawValue(const QString& raw)
{
    // Only triggers listed in allBuddyTriggers can be found, so a new one belongs there as well as
    // in the switch.
    for (const auto trigger : allBuddyTriggers)
        if (raw == rawValue(trigger))
            return trigger;
    return std::nullopt;
}

} // namespace pellandrine
