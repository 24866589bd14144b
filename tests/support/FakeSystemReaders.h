#pragma once

#include "platform/SystemReaders.h"

#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtCore/QWaitCondition>

#include <atomic>

namespace testing_support {

// Readings the test sets; each read returns what is set at that moment and is counted. Reads run
// on worker threads, so everything goes through the setters and counters here.
class FakeSystemReaders final : public quorvelle::SystemReaders {
public:
    struct Readings {
        std::optional<double> gpu;
        std::optional<pellandrine::PressureReading> pressure;
        std::optional<pellandrine::DiskCounters> disk;
        std::optional<pellandrine::ProcessSnapshot> processes;
        std::optional<pellandrine::WiFiReading> wifi;
        pellandrine::LatencyCheck latency;
        std::optional<pellandrine::ThermalLevel> thermal;
        std::optional<pellandrine::BatteryHealthReading> batteryHealth;
        pellandrine::PowerReading power;
        QList<pellandrine::VolumeInfo> volumes;
        pellandrine::BluetoothReading bluetooth;
        // What an eject answers; a successful one takes the volume off the list.
        bool ejectSucceeds = true;
    };

    void set(const Readings& readings);
    // Changes one reading in place: fake.update([](auto& r) { r.gpu = 0.5; }).
    template <typename Change>
    void update(Change&& change)
    {
        QMutexLocker lock(&m_mutex);
        change(m_readings);
    }
    // How many reads of any kind have been made.
    [[nodiscard]] int reads() const { return m_reads; }

    // While held, every read waits inside the reader, as on hardware slow to answer, until released.
    // waitForHeldRead() blocks until one waits there (false after `msecs`).
    void hold();
    void release();
    [[nodiscard]] bool waitForHeldRead(int msecs = 5000);

    [[nodiscard]] std::optional<double> gpu() const override;
    [[nodiscard]] std::optional<pellandrine::PressureReading> memoryPressure() const override;
    [[nodiscard]] std::optional<pellandrine::DiskCounters> diskCounters() const override;
    [[nodiscard]] std::optional<pellandrine::ProcessSnapshot> processSnapshot() const override;
    [[nodiscard]] std::optional<pellandrine::WiFiReading> wifi() const override;
    [[nodiscard]] pellandrine::LatencyCheck latency() const override;
    [[nodiscard]] std::optional<pellandrine::ThermalLevel> thermal() const override;
    [[nodiscard]] std::optional<pellandrine::BatteryHealthReading> batteryHealth() const override;
    [[nodiscard]] pellandrine::PowerReading power() const override;
    [[nodiscard]] QList<pellandrine::VolumeInfo> volumes() const override;
    [[nodiscard]] bool eject(const QString& mountPoint) const override;
    [[nodiscard]] pellandrine::BluetoothReading bluetooth() const override;
    // The mount points asked to eject, in order.
    [[nodiscard]] QStringList ejected() const;

private:
    // Counts the read, waits while held, and hands back the readings of now.
    [[nodiscard]] Readings enter() const;

    mutable QMutex m_mutex;
    mutable QWaitCondition m_gateChanged;
    // Mutable: a successful eject takes its volume off the list, as the drive leaves.
    mutable Readings m_readings;
    mutable QStringList m_ejected;
    bool m_holding = false;
    mutable int m_waiting = 0;
    mutable std::atomic<int> m_reads = 0;
};

} // namespace testing_support
