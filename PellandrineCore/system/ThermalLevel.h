#pragma once

#include <QtCore/QString>

namespace pellandrine {

// How warm the machine runs, in four steps, coolest first. Linux has no single thermal state to
// ask for; ThermalZone::levelOf derives one from the kernel's thermal zones.
class ThermalLevel {
public:
    enum Value { nominal = 0, fair = 1, serious = 2, critical = 3 };

    constexpr ThermalLevel(Value value = nominal) : m_value(value) { }

    // A state by its number 0…3; any other number (a state added later) is taken as serious.
    [[nodiscard]] static ThermalLevel fromState(int state);

    [[nodiscard]] constexpr Value value() const { return m_value; }
    [[nodiscard]] constexpr int raw() const { return int(m_value); }
    // "Normal", "Fair", "Serious", "Critical".
    [[nodiscard]] QString label() const;
    // "Running cool", "A little warm", "Slowing down to cool", "Throttled hard".
    [[nodiscard]] QString detail() const;
    // A quarter per step: 0.25 … 1.0.
    [[nodiscard]] constexpr double fraction() const { return (raw() + 1) * 0.25; }

    friend constexpr bool operator==(ThermalLevel, ThermalLevel) = default;
    friend constexpr auto operator<=>(ThermalLevel a, ThermalLevel b) { return a.raw() <=> b.raw(); }

private:
    Value m_value;
};

} // namespace pellandrine
