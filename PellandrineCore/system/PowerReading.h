#pragma once

#include <QtCore/QObject>

#include <optional>

namespace pellandrine {

// Where the machine draws its power from and how its battery fares.
struct PowerReading {
    Q_GADGET
public:
    // Linux reports no adapter's rating, so this stays empty there; kept for the tile's rule.
    std::optional<int> adapterWatts;
    bool isOnAdapter = false;
    bool isCharging = false;
    bool isCharged = false;
    // 0…100.
    std::optional<int> percent;
    std::optional<int> minutesToEmpty;
    std::optional<int> minutesToFull;

    friend bool operator==(const PowerReading&, const PowerReading&) = default;
};

} // namespace pellandrine
