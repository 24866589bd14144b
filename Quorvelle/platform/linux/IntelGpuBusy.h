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

// The busiest engine of Intel graphics from the drivers' performance counters, read twice: with
// the i915 driver each engine's busy nanoseconds over the time between, with the xe driver each
// engine's active GPU ticks over the ticks that passed. The kernel lets a user open those counters
// only where kernel.perf_event_paranoid is 0 or below (or with CAP_PERFMON); otherwise, and without
// Intel graphics, there is no reading.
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

    // Engines per card counted at most, whatever the driver lists.
    static constexpr int maxEngines = 32;

private:
    // An engine's busy counter and, with xe, the counter of ticks it is measured against (with
    // i915 the clock is).
    struct Engine {
        std::unique_ptr<Counter> busy;
        std::unique_ptr<Counter> total;
    };
    // Opens every engine's counters of every i915 and xe PMU under sysfs; false when none opened.
    bool openCounters();
    void openI915(const QString& pmu, quint32 type, int cpu);
    void openXe(const QString& pmu, quint32 type, int cpu);
    [[nodiscard]] QList<std::optional<pellandrine::GpuLoad::EngineSample>> sample();

    std::mutex m_mutex;
    QString m_sys;
    Open m_open;
    Clock m_clock;
    std::vector<Engine> m_engines;
    QList<std::optional<pellandrine::GpuLoad::EngineSample>> m_last;
};

} // namespace quorvelle
