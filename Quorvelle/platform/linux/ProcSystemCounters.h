#pragma once

#include "platform/SystemCounters.h"

#include <QtCore/QString>

namespace quorvelle {

// The counters from the kernel's files: /proc/stat, /proc/meminfo, /proc/net/dev and
// /sys/class/power_supply, and statvfs of "/".
class ProcSystemCounters final : public SystemCounters {
public:
    [[nodiscard]] std::optional<pellandrine::CpuTicks> cpuTicks() override;
    [[nodiscard]] std::optional<pellandrine::MemoryInfo> memory() override;
    [[nodiscard]] std::optional<pellandrine::NetworkCounters> network() override;
    [[nodiscard]] std::optional<DiskSpace> rootDiskSpace() const override;
    [[nodiscard]] std::optional<pellandrine::BatteryLevel> batteryLevel() override;
};

} // namespace quorvelle
