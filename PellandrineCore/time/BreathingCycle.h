#pragma once

#include <QtCore/QString>

namespace pellandrine {

// One minute of box breathing: four rounds of "Breathe in", "Hold", "Breathe out", "Hold", four
// seconds each. A value describes the exercise at one moment, counted in seconds from its start.
struct BreathingCycle {
    static constexpr double kPhaseSeconds = 4;
    static constexpr int kPhases = 4;
    static constexpr int kRounds = 4;
    static constexpr double kTotalSeconds = kPhaseSeconds * kPhases * kRounds;

    // Seconds since the start; a moment before it (the clock was set back) or one that is not a
    // number counts as the start itself, so no phase or count is ever negative.
    double elapsed = 0;
    // The 4-second phase under way, counted from 0 (0 to 15).
    int step = 0;
    // 0 "Breathe in", 1 "Hold", 2 "Breathe out", 3 "Hold".
    int phase = 0;
    // 4, 3, 2, 1 within each phase.
    int secondsLeft = 4;
    // 1 to 4.
    int round = 1;
    // The lungs are full: breathing in or the hold after it.
    bool inhaled = true;
    // How much of the minute has passed, 0…1.
    double fraction = 0;
    // The minute is over: the exercise stops.
    bool isFinished = false;

    [[nodiscard]] static BreathingCycle at(double elapsedSeconds);
    [[nodiscard]] static QString phaseName(int phase);
};

} // namespace pellandrine
