#pragma once

#include "platform/SystemCounters.h"

#include <PellandrineCore/system/BatteryLevel.h>
#include <PellandrineCore/system/CpuTicks.h>
#include <PellandrineCore/system/MemoryInfo.h>
#include <PellandrineCore/system/NetworkCounters.h>

#include <QtCore/QMutex>
#include <QtCore/QWaitCondition>

#include <atomic>
#include <optional>

namespace testing_support {

// Counters the test sets; each read returns what is set now and is counted.
class FakeSystemCounters final : public quorvelle::SystemCounters {
public:
    std::optional<pellandrine::CpuTicks> ticks = pellandrine::CpuTicks{0, 0};
    std::optional<pellandrine::MemoryInfo> memoryInfo = pellandrine::MemoryInfo{16'000'000'000, 12'000'000'000};
    std::optional<pellandrine::NetworkCounters> counters = pellandrine::NetworkCounters{0, 0};
    std::optional<pellandrine::BatteryLevel> battery;

    // The disk is read on a worker thread: set it through these.
    void setDisk(std::optional<quorvelle::DiskSpace> space);
    [[nodiscard]] int diskReads() const { return m_diskReads; }
    // While held, a disk read waits inside rootDiskSpace(), as on a disk slow to answer, until
    // released. waitForHeldRead() blocks until one waits there (false after `msecs`).
    void holdDiskReads();
    void releaseDiskReads();
    [[nodiscard]] bool waitForHeldRead(int msecs = 5000);

    [[nodiscard]] std::optional<pellandrine::CpuTicks> cpuTicks() override;
    [[nodiscard]] std::optional<pellandrine::MemoryInfo> memory() override;
    [[nodiscard]] std::optional<pellandrine::NetworkCounters> network() override;
    [[nodiscard]] std::optional<quorvelle::DiskSpace> rootDiskSpace() const override;
    [[nodiscard]] std::optional<pellandrine::BatteryLevel> batteryLevel() override;

private:
    mutable QMutex m_mutex;
    std::optional<quorvelle::DiskSpace> m_disk = quorvelle::DiskSpace{100'000'000'000, 500'000'000'000};
    mutable std::atomic<int> m_diskReads = 0;
    mutable QWaitCondition m_gateChanged;
    bool m_holding = false;
    mutable int m_waitingReads = 0;
};

} // namespace testing_support
