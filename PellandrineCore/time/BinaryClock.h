#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QTimeZone>

#include <array>

namespace pellandrine {

// The time of day as six decimal digits, and each digit as binary dots.
struct BinaryClock {
    // Dots per column: hour tens and units, minute tens and units, second tens and units.
    static constexpr std::array<int, 6> columnHeights{2, 4, 3, 4, 3, 4};

    // Hour (0 to 23), minute and second of the moment in `zone`, each as tens and units.
    [[nodiscard]] static std::array<int, 6> digits(const QDateTime& moment, const QTimeZone& zone);
    // `count` dots, the most significant first; none for a count of 0 or less.
    [[nodiscard]] static QList<bool> bits(int value, int count);
};

} // namespace pellandrine
