/*
 * Filters notices by level first, then by category, so both must agree.
 */
#include "BuddyPolicy.h"

#include "BuddyNotice.h"

namespace pellandrine {

bool BuddyPolicy::allows(const BuddyNotice& notice) const
{
    switch (level) {
    case BuddyLevel::off:
        return false;
    case BuddyLevel::important:
        if (notice.priority() == BuddyPriority::info)
            return false;
        break;
    case BuddyLevel::all:
        break;
    }
    // An empty category set lets nothing through, whatever the level.
    return categories.contains(notice.category());
}

} // namespace pellandrine
