#pragma once

#include "platform/SystemReaders.h"

#include <PellandrineCore/system/MountedDrive.h>

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>
#include <mutex>

namespace quorvelle {

class IntelGpuBusy;
class NvmlGpuLoad;

// The live readings from the kernel's files (/proc and /sys), NetworkManager, UPower, UDisks2 and
// BlueZ on the system bus (each call bounded in time) and a TCP connection for the latency. The roots and the probe's address are arguments so tests can
// give a made-up tree and a local listener.
class KernelSystemReaders final : public SystemReaders {
public:
    struct Places {
        QString proc = QStringLiteral("/proc");
        QString sys = QStringLiteral("/sys");
        QString latencyHost;
        quint16 latencyPort = 0;
        // The bus NetworkManager, UPower, UDisks2 and BlueZ answer on: empty for the system bus,
        // else a bus address.
        QString busAddress;
        // How long the latency check waits for the connection.
        int latencyTimeoutMs = 5000;
        // Whether NVIDIA's management library is looked for (not in tests of a made-up tree).
        bool nvidia = true;
    };

    KernelSystemReaders();
    explicit KernelSystemReaders(Places places);
    ~KernelSystemReaders() override;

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

private:
    // The busiest AMD card from gpu_busy_percent.
    [[nodiscard]] std::optional<double> amdGpu() const;
    // UPower's devices, else the kernel's power supplies turned into the same properties.
    [[nodiscard]] QList<QVariantMap> powerSupplies() const;
    [[nodiscard]] QList<pellandrine::MountedDrive> mountedDrives() const;

    Places m_places;
    // The GPU readers beyond amdgpu's file, made at the first GPU reading.
    mutable std::once_flag m_gpuReadersMade;
    mutable std::unique_ptr<NvmlGpuLoad> m_nvidia;
    mutable std::unique_ptr<IntelGpuBusy> m_intel;
};

} // namespace quorvelle
