#pragma once

#include <QtCore/QDateTime>

#include <optional>

namespace pellandrine {

// Infers from the pointer alone whether an auto-hiding dock at the bottom of the screen is showing:
// it slides in when the pointer touches the bottom edge and counts as gone once the pointer has
// stayed above its band for a while.
struct SystemDockRule {
    // Height above the screen's bottom below which the dock still counts as in use, in points.
    double dockBand = 110;
    // How long the pointer must stay at or above the band before the dock counts as gone, in seconds.
    double returnDelay = 0.45;
    bool isShowing = false;
    // When the pointer was first seen at or above the band while the dock was showing.
    std::optional<QDateTime> leftAt;

    // Applies one sample: the pointer's height above the bottom of its screen, in points. True when
    // isShowing changed.
    bool update(double pointerHeight, const QDateTime& now);
};

} // namespace pellandrine
