/*
 * Turns each pointer position into a height above the screen's bottom, feeds it to the rule, and
 * reports when the rule's update returns true.
 */
#include "SystemDockWatcher.h"

#include <PellandrineCore/dock/ScreenGeometry.h>

namespace quorvelle {

void SystemDockWatcher::sample(QPointF pointer, const QList<pellandrine::ScreenArea>& screens, const QDateTime& now)
{
    const auto height = pellandrine::ScreenGeometry::heightAboveBottom(pointer, screens);
    if (!height)
        return;
    if (rule.update(*height, now))
        onChange(rule.isShowing);
}

} // namespace quorvelle
