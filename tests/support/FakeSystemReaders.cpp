#include "FakeSystemReaders.h"

#include <QtCore/QDeadlineTimer>

namespace testing_support {

void FakeSystemReaders::set(const Readings& readings)
{
    QMutexLocker lock(&m_mutex);
    m_readings = readings;
}

void FakeSystemReaders::hold()
{
    QMutexLocker lock(&m_mutex);
    m_holding = true;
}

void FakeSystemReaders::release()
{
    QMutexLocker lock(&m_mutex);
    m_holding = false;
    m_gateChanged.wakeAll();
}

bool FakeSystemReaders::waitForHeldRead(int msecs)
{
    QMutexLocker lock(&m_mutex);
    QDeadlineTimer deadline(msecs);
    while (m_waiting == 0) {
        if (!m_gateChanged.wait(&m_mutex, deadline))
            return m_waiting > 0;
    }
    return true;
}

FakeSystemReaders::Readings FakeSystemReaders::enter() const
{
    ++m_reads;
    QMutexLocker lock(&m_mutex);
    if (m_holding) {
        ++m_waiting;
        m_gateChanged.wakeAll();
        while (m_holding)
            m_gateChanged.wait(&m_mutex);
        --m_waiting;
    }
    return m_readings;
}

std::optional<double> FakeSystemReaders::gpu() const { return enter().gpu; }
std::optional<pellandrine::PressureReading> FakeSystemReaders::memoryPressure() const { return enter().pressure; }
std::optional<pellandrine::DiskCounters> FakeSystemReaders::diskCounters() const { return enter().disk; }
std::optional<pellandrine::ProcessSnapshot> FakeSystemReaders::processSnapshot() const { return enter().processes; }
std::optional<pellandrine::WiFiReading> FakeSystemReaders::wifi() const { return enter().wifi; }
pellandrine::LatencyCheck FakeSystemReaders::latency() const { return enter().latency; }
std::optional<pellandrine::ThermalLevel> FakeSystemReaders::thermal() const { return enter().thermal; }
std::optional<pellandrine::BatteryHealthReading> FakeSystemReaders::batteryHealth() const { return enter().batteryHealth; }
pellandrine::PowerReading FakeSystemReaders::power() const { return enter().power; }
QList<pellandrine::VolumeInfo> FakeSystemReaders::volumes() const { return enter().volumes; }
pellandrine::BluetoothReading FakeSystemReaders::bluetooth() const { return enter().bluetooth; }

bool FakeSystemReaders::eject(const QString& mountPoint) const
{
    const bool succeeds = enter().ejectSucceeds;
    QMutexLocker lock(&m_mutex);
    m_ejected.append(mountPoint);
    if (succeeds)
        m_readings.volumes.removeIf([&](const pellandrine::VolumeInfo& volume) { return volume.url == mountPoint; });
    return succeeds;
}

QStringList FakeSystemReaders::ejected() const
{
    QMutexLocker lock(&m_mutex);
    return m_ejected;
}

} // namespace testing_support
