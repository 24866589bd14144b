#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The internal battery's health: charge cycles, its full charge as a share of what it was made
// for, and whether it needs a service.
struct BatteryHealth {
    enum class Condition { normal, serviceRecommended };

    int cycleCount = 0;
    // 1…100; nothing when the battery does not say.
    std::optional<int> maximumCapacity;
    Condition condition = Condition::normal;

    // "Normal", "Service recommended".
    [[nodiscard]] static QString text(Condition condition);
    // The condition of that text; nothing for any other.
    [[nodiscard]] static std::optional<Condition> conditionFromText(const QString& text);

    // The present full charge (else the raw maximum) × 100 / the design capacity, to the nearest
    // whole number (halves away from zero), at most 100; nothing without a design capacity of at
    // least 1 or a charge figure of at least 1.
    [[nodiscard]] static std::optional<int> maximumCapacityPercent(
        std::optional<int> nominal, std::optional<int> raw, std::optional<int> design);
    // The condition (a field of the same name holds it): service recommended on a permanent failure, a health-condition text, the health text "Poor",
    // or a capacity below 80 %; normal otherwise.
    [[nodiscard]] static Condition conditionFor(std::optional<int> maximumCapacity, const std::optional<QString>& health,
                                             const std::optional<QString>& healthCondition, bool permanentFailure);

    friend bool operator==(const BatteryHealth&, const BatteryHealth&) = default;
};

} // namespace pellandrine
