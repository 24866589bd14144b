/*
 * Returns the system figures a test sets. Disk reads can also be held at a gate, to show what
 * happens while a slow read is under way: hold, let another thread read, wait for the held read,
 * then release.
 */
#include "FakeSystemCounters.h"

#include <QtCore/QDeadlineTimer>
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
    // Counted before the gate, so held reads are included.
    ++m_diskReads;
    QMutexLocker lock(&m_mutex);
    ++m_waitingReads;
    m_gateChanged.wakeAll();
    // wait() gives up the mutex meanwhile, so setDisk() still works and a held read returns the
    // value current at its release.
    while (m_holding)
        m_gateChanged.wait(&m_mutex);
    --m_waitingReads;
    return m_disk;
}

void FakeSystemCounters::holdDiskReads()
{
    QMutexLocker lock(&m_mutex);
    m_holding = true;
}

void FakeSystemCounters::releaseDiskReads()
{
    QMutexLocker lock(&m_mutex);
    m_holding = false;
    m_gateChanged.wakeAll();
}

bool FakeSystemCounters::waitForHeldRead(int msecs)
{
    QDeadlineTimer deadline(msecs);
    QMutexLocker lock(&m_mutex);
    // Without a hold, a read raises and lowers this count under one lock, so it is not seen here.
    // The deadline covers all the waits together.
    while (m_waitingReads == 0) {
        if (!m_gateChanged.wait(&m_mutex, deadline))
            return false;
    }
    return true;
}

std::optional<pellandrine::BatteryLevel> FakeSystemCounters::batteryLevel()
{
    return battery;
}

} // namespace testing_support
