#pragma once

#include <PellandrineCore/system/BatteryLevel.h>
#include <PellandrineCore/system/CpuTicks.h>
#include <PellandrineCore/system/MemoryInfo.h>
#include <PellandrineCore/system/NetworkCounters.h>

#include <optional>

namespace quorvelle {

// Free and total bytes of a file system, as an unprivileged user may use it.
struct DiskSpace {
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;

    friend bool operator==(const DiskSpace&, const DiskSpace&) = default;
};

// The machine's running counters: processor time, memory, network bytes, the start-up disk's space
// and the battery. Each read is a fresh one; nothing means the counter could not be read this time.
class SystemCounters {
public:
    virtual ~SystemCounters() = default;

    [[nodiscard]] virtual std::optional<pellandrine::CpuTicks> cpuTicks() = 0;
    [[nodiscard]] virtual std::optional<pellandrine::MemoryInfo> memory() = 0;
    [[nodiscard]] virtual std::optional<pellandrine::NetworkCounters> network() = 0;
    // The file system mounted at "/". Called off the main thread: it may block on the file system.
    [[nodiscard]] virtual std::optional<DiskSpace> rootDiskSpace() const = 0;
    [[nodiscard]] virtual std::optional<pellandrine::BatteryLevel> batteryLevel() = 0;
};

} // namespace quorvelle
