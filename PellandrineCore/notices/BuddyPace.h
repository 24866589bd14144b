#pragma once

#include "BuddyMood.h"

#include <QtCore/QDateTime>

namespace pellandrine {

// How fast Buddy's animation runs: stopped, calm at 12 frames a second, lively at 30.
enum class BuddyPace { paused, rest, full };

// The frames a second of a pace; 0 for paused.
[[nodiscard]] int framesPerSecond(BuddyPace pace);

// The pace Buddy wants: paused while its tile is not shown, full inside a lively window, rest
// otherwise, and paused while it sleeps.
[[nodiscard]] BuddyPace wantedBuddyPace(bool isShown, const QDateTime& now, const QDateTime& livelyUntil, BuddyMood mood);

} // namespace pellandrine
