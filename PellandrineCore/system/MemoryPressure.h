#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/QString>

namespace pellandrine {

// How hard the machine works to find memory: normal, warning, critical.
//
// Linux has no kernel pressure level; its measure is the pressure-stall information of
// /proc/pressure/memory, the share of the last 10 seconds in which tasks waited for memory.
// "some" counts time in which at least one task waited, "full" time in which all runnable tasks
// did (the machine made no progress at all). The rule:
//   critical  "full avg10" of 10 % or more: a tenth of the time nothing ran for want of memory;
//   warning   "some avg10" of 10 % or more: tasks often stall on reclaim or swap-in;
//   normal    otherwise, and whenever the file is missing or unreadable (kernels built without
//             pressure-stall information, or booted with psi=0), since nothing says otherwise.
class MemoryPressure {
public:
    enum Value { normal = 0, warning = 1, critical = 2 };

    constexpr MemoryPressure(Value value = normal) : m_value(value) { }

    // The share of time, in percent, from which each level begins.
    static constexpr double stallThresholdPercent = 10;

    // The level from the text of /proc/pressure/memory; normal when it cannot be read.
    [[nodiscard]] static MemoryPressure fromPressureStall(QByteArrayView text);

    [[nodiscard]] constexpr Value value() const { return m_value; }
    [[nodiscard]] constexpr int raw() const { return int(m_value); }
    // "Normal", "Warning", "Critical".
    [[nodiscard]] QString label() const;

    friend constexpr bool operator==(MemoryPressure, MemoryPressure) = default;

private:
    Value m_value;
};

} // namespace pellandrine
