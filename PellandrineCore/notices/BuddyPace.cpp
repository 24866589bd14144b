/*
 * Picks Buddy's animation pace from visibility, a lively window and mood, and turns a pace into a
 * frame rate.
 */
#include "BuddyPace.h"

namespace pellandrine {

int framesPerSecond(BuddyPace pace)
{
    switch (pace) {
    case BuddyPace::paused:
        return 0;
    case BuddyPace::rest:
        return 12;
    case BuddyPace::full:
        return 30;
    }
    return 0;
}

BuddyPace wantedBuddyPace(bool isShown, const QDateTime& now, const QDateTime& livelyUntil, BuddyMood mood)
{
    if (!isShown)
        return BuddyPace::paused;
    // Tested before the mood, so even a sleeping Buddy runs at full until the window closes.
    if (livelyUntil.isValid() && now < livelyUntil)
        return BuddyPace::full;
    return mood == BuddyMood::sleeping ? BuddyPace::paused : BuddyPace::rest;
}

} // namespace pellandrine
