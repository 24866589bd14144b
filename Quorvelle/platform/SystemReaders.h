#pragma once

#include <PellandrineCore/system/BatteryHealthReading.h>
#include <PellandrineCore/system/BluetoothReading.h>
#include <PellandrineCore/system/DiskCounters.h>
#include <PellandrineCore/system/LatencyCheck.h>
#include <PellandrineCore/system/PressureReading.h>
#include <PellandrineCore/system/ProcessSnapshot.h>
#include <PellandrineCore/system/PowerReading.h>
#include <PellandrineCore/system/ThermalLevel.h>
#include <PellandrineCore/system/VolumeInfo.h>
#include <PellandrineCore/system/WiFiReading.h>

#include <QtCore/QList>
#include <QtCore/QString>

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
    // The first battery's health; a reading without health on a machine without a battery;
    // nothing when the battery cannot be read.
    [[nodiscard]] virtual std::optional<pellandrine::BatteryHealthReading> batteryHealth() const = 0;
    // Always a reading: what cannot be read is false or empty.
    [[nodiscard]] virtual pellandrine::PowerReading power() const = 0;
    // The mounted removable or external file systems with their space, sorted by name; always a
    // list.
    [[nodiscard]] virtual QList<pellandrine::VolumeInfo> volumes() const = 0;
    // Unmounts the listed volume at this mount point and ejects (or powers off) its drive; false
    // when the volume is not listed or anything fails. May take many seconds.
    [[nodiscard]] virtual bool eject(const QString& mountPoint) const = 0;
    // Whether an adapter is powered and which devices are connected; not on without a Bluetooth
    // service.
    [[nodiscard]] virtual pellandrine::BluetoothReading bluetooth() const = 0;
};

} // namespace quorvelle
