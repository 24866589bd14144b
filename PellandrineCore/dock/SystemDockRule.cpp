#include "SystemDockRule.h"

namespace pellandrine {

bool SystemDockRule::update(double pointerHeight, const QDateTime& now)
{
    if (pointerHeight <= 2.0) {
        const bool changed = !isShowing;
        isShowing = true;
        leftAt.reset();
        return changed;
    }
    if (!isShowing)
        return false;
    if (pointerHeight < dockBand) {
        // Still over the dock's band: the wait for it to go starts again on the next departure.
        leftAt.reset();
        return false;
    }
    if (!leftAt) {
        leftAt = now;
        return false;
    }
    if (leftAt->msecsTo(now) / 1000.0 <= returnDelay)
        return false;
    isShowing = false;
    leftAt.reset();
    return true;
}

} // namespace pellandrine
