#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Statistics of a run of latency attempts, in milliseconds.
struct LatencyStats {
    // The newest attempt; nothing when it failed.
    std::optional<double> last;
    double minimum = 0;
    double average = 0;
    double maximum = 0;
    // Mean absolute change between consecutive successes (failures between them are skipped).
    double jitter = 0;
    int failures = 0;

    // From the attempts, oldest first (nothing for a failed one); nothing when none succeeded.
    [[nodiscard]] static std::optional<LatencyStats> of(const QList<std::optional<double>>& samples);
    // Below 40 ms 0, below 100 1, below 250 2, else 3.
    [[nodiscard]] static int grade(double milliseconds);
    // "Fast", "Good", "Slow", "Very slow" for grades 0…3 (clamped).
    [[nodiscard]] static QString label(int grade);

    friend bool operator==(const LatencyStats&, const LatencyStats&) = default;
};

} // namespace pellandrine
