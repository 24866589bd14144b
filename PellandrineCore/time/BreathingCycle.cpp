#include "BreathingCycle.h"

#include <algorithm>
#include <cmath>

namespace pellandrine {

BreathingCycle BreathingCycle::at(double elapsedSeconds)
{
    BreathingCycle cycle;
    // Held at the end: past it the exercise is over, and a huge gap must not overflow the casts.
    cycle.elapsed = elapsedSeconds > 0 ? std::min(elapsedSeconds, kTotalSeconds) : 0;
    cycle.isFinished = cycle.elapsed >= kTotalSeconds;
    // The last moment of the minute stands for the finished one: its texts stay within range.
    const int whole = std::min(int(std::floor(cycle.elapsed)), int(kTotalSeconds) - 1);
    cycle.step = whole / int(kPhaseSeconds);
    cycle.phase = cycle.step % kPhases;
    cycle.secondsLeft = int(kPhaseSeconds) - whole % int(kPhaseSeconds);
    cycle.round = std::min(whole / (int(kPhaseSeconds) * kPhases), kRounds - 1) + 1;
    cycle.inhaled = cycle.phase == 0 || cycle.phase == 1;
    cycle.fraction = cycle.elapsed / kTotalSeconds;
    return cycle;
}

QString BreathingCycle::phaseName(int phase)
{
    switch (phase) {
    case 0:
        return QStringLiteral("Breathe in");
    case 2:
        return QStringLiteral("Breathe out");
    default:
        return QStringLiteral("Hold");
    }
}

} // namespace pellandrine
