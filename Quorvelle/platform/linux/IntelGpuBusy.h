#pragma once

#include <PellandrineCore/system/GpuLoad.h>

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quorvelle {

// The busiest engine of Intel graphics (the i915 driver) from the driver's performance counters:
// each engine's busy nanoseconds, read twice, over the time between. The kernel lets a user open
// those counters only where kernel.perf_event_paranoid is 0 or below (or with CAP_PERFMON);
// otherwise, and without Intel graphics, there is no reading.
class IntelGpuBusy {
public:
    // One opened counter.
    class Counter {
    public:
        virtual ~Counter() = default;
        // Its value now; nothing when it cannot be read.
        [[nodiscard]] virtual std::optional<quint64> read() = 0;
    };
    // Opens the counter of a PMU type and event configuration on a processor; nothing when the
    // kernel refuses.
    using Open = std::function<std::unique_ptr<Counter>(quint32 type, quint64 config, int cpu)>;
    // The monotonic clock in nanoseconds.
    using Clock = std::function<quint64()>;

    // `sys` is the root of sysfs (a made-up tree in tests).
    explicit IntelGpuBusy(QString sys, Open open = perfCounter, Clock clock = monotonicNanoseconds);

    // The busiest engine's fraction 0…1 since the last call. The first call (and the first after
    // the counters could not be opened) only opens and reads them: nothing yet.
    [[nodiscard]] std::optional<double> busiest();

    // The kernel's perf_event_open of a system-wide counter on `cpu`.
    [[nodiscard]] static std::unique_ptr<Counter> perfCounter(quint32 type, quint64 config, int cpu);
    [[nodiscard]] static quint64 monotonicNanoseconds();

    // Engines per card counted at most, whatever the events folder holds.
    static constexpr int maxEngines = 32;

private:
    // Opens every engine's busy counter of every i915 PMU under sysfs; false when none opened.
    bool openCounters();
    [[nodiscard]] QList<std::optional<pellandrine::GpuLoad::EngineSample>> sample();

    std::mutex m_mutex;
    QString m_sys;
    Open m_open;
    Clock m_clock;
    std::vector<std::unique_ptr<Counter>> m_counters;
    QList<std::optional<pellandrine::GpuLoad::EngineSample>> m_last;
};

} // namespace quorvelle
