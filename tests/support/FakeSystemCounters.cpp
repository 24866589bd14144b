#include "FakeSystemCounters.h"

#include <QtCore/QMutexLocker>

namespace testing_support {

void FakeSystemCounters::setDisk(std::optional<quorvelle::DiskSpace> space)
{
    QMutexLocker lock(&m_mutex);
    m_disk = space;
}

std::optional<pellandrine::CpuTicks> FakeSystemCounters::cpuTicks()
{
    return ticks;
}

std::optional<pellandrine::MemoryInfo> FakeSystemCounters::memory()
{
    return memoryInfo;
}

std::optional<pellandrine::NetworkCounters> FakeSystemCounters::network()
{
    return counters;
}

std::optional<quorvelle::DiskSpace> FakeSystemCounters::rootDiskSpace() const
{
    ++m_diskReads;
    QMutexLocker lock(&m_mutex);
    return m_disk;
}

std::optional<pellandrine::BatteryLevel> FakeSystemCounters::batteryLevel()
{
    return battery;
}

} // namespace testing_support
