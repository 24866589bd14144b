#pragma once

#include "platform/SystemReaders.h"

#include <QtCore/QString>

namespace quorvelle {

// The live readings from the kernel's files (/proc and /sys), NetworkManager on the system bus and
// a TCP connection for the latency. The roots and the probe's address are arguments so tests can
// give a made-up tree and a local listener.
class KernelSystemReaders final : public SystemReaders {
public:
    struct Places {
        QString proc = QStringLiteral("/proc");
        QString sys = QStringLiteral("/sys");
        QString latencyHost;
        quint16 latencyPort = 0;
        // The bus NetworkManager answers on: empty for the system bus, else a bus address.
        QString busAddress;
        // How long the latency check waits for the connection.
        int latencyTimeoutMs = 5000;
    };

    KernelSystemReaders();
    explicit KernelSystemReaders(Places places);

    [[nodiscard]] std::optional<double> gpu() const override;
    [[nodiscard]] std::optional<pellandrine::PressureReading> memoryPressure() const override;
    [[nodiscard]] std::optional<pellandrine::DiskCounters> diskCounters() const override;
    [[nodiscard]] std::optional<pellandrine::ProcessSnapshot> processSnapshot() const override;
    [[nodiscard]] std::optional<pellandrine::WiFiReading> wifi() const override;
    [[nodiscard]] pellandrine::LatencyCheck latency() const override;
    [[nodiscard]] std::optional<pellandrine::ThermalLevel> thermal() const override;

private:
    Places m_places;
};

} // namespace quorvelle
