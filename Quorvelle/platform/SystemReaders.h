#pragma once

#include <PellandrineCore/system/DiskCounters.h>
#include <PellandrineCore/system/LatencyCheck.h>
#include <PellandrineCore/system/PressureReading.h>
#include <PellandrineCore/system/ProcessSnapshot.h>
#include <PellandrineCore/system/ThermalLevel.h>
#include <PellandrineCore/system/WiFiReading.h>

#include <optional>

namespace quorvelle {

// The machine readings behind the live tiles. Each call is one fresh, blocking read made off the
// main thread, possibly on several threads at once, so an implementation keeps no state between
// calls. Nothing means the machine cannot answer (no such hardware, no such service); nothing is
// logged.
class SystemReaders {
public:
    virtual ~SystemReaders() = default;

    // The busiest graphics processor's load, 0…1.
    [[nodiscard]] virtual std::optional<double> gpu() const = 0;
    [[nodiscard]] virtual std::optional<pellandrine::PressureReading> memoryPressure() const = 0;
    [[nodiscard]] virtual std::optional<pellandrine::DiskCounters> diskCounters() const = 0;
    [[nodiscard]] virtual std::optional<pellandrine::ProcessSnapshot> processSnapshot() const = 0;
    // Nothing when the machine has no Wi-Fi device (or nothing manages one).
    [[nodiscard]] virtual std::optional<pellandrine::WiFiReading> wifi() const = 0;
    // Always a check: a failed or timed-out connection is a check without a time. Takes at most
    // about five seconds.
    [[nodiscard]] virtual pellandrine::LatencyCheck latency() const = 0;
    // Nothing when no thermal zone has trip points to judge by.
    [[nodiscard]] virtual std::optional<pellandrine::ThermalLevel> thermal() const = 0;
};

} // namespace quorvelle
