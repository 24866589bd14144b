#include "IntelGpuBusy.h"

#include <PellandrineCore/system/ProcText.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <limits>

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace quorvelle {

namespace {

// A small sysfs file's text; nothing when it cannot be read.
std::optional<QByteArray> intelGpuBusyFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(256);
}

class IntelGpuBusyPerfCounter final : public IntelGpuBusy::Counter {
public:
    explicit IntelGpuBusyPerfCounter(int fd)
        : m_fd(fd)
    {
    }
    ~IntelGpuBusyPerfCounter() override { ::close(m_fd); }
    IntelGpuBusyPerfCounter(const IntelGpuBusyPerfCounter&) = delete;
    IntelGpuBusyPerfCounter& operator=(const IntelGpuBusyPerfCounter&) = delete;

    std::optional<quint64> read() override
    {
        quint64 value = 0;
        if (::read(m_fd, &value, sizeof value) != ssize_t(sizeof value))
            return std::nullopt;
        return value;
    }

private:
    int m_fd;
};

} // namespace

IntelGpuBusy::IntelGpuBusy(QString sys, Open open, Clock clock)
    : m_sys(std::move(sys))
    , m_open(std::move(open))
    , m_clock(std::move(clock))
{
}

std::unique_ptr<IntelGpuBusy::Counter> IntelGpuBusy::perfCounter(quint32 type, quint64 config, int cpu)
{
    perf_event_attr attributes{};
    attributes.type = type;
    attributes.size = sizeof attributes;
    attributes.config = config;
    // An uncore counter: every process, on the processor the driver names.
    const long fd = ::syscall(SYS_perf_event_open, &attributes, -1, cpu, -1, PERF_FLAG_FD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::make_unique<IntelGpuBusyPerfCounter>(int(fd));
}

quint64 IntelGpuBusy::monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return quint64(now.tv_sec) * 1'000'000'000ull + quint64(now.tv_nsec);
}

bool IntelGpuBusy::openCounters()
{
    m_counters.clear();
    // "i915" for the integrated card, "i915_<PCI address>" for each discrete one.
    const QDir devices(m_sys + QStringLiteral("/bus/event_source/devices"));
    for (const QString& name : devices.entryList({QStringLiteral("i915"), QStringLiteral("i915_*")},
                                                 QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir pmu(devices.filePath(name));
        const auto typeText = intelGpuBusyFile(pmu.filePath(QStringLiteral("type")));
        const auto type = typeText ? pellandrine::ProcText::number(pellandrine::ProcText::trimmed(*typeText)) : std::nullopt;
        if (!type || *type > std::numeric_limits<quint32>::max())
            continue;
        // The processor the counters live on: the first of the driver's mask ("0", "0-7").
        int cpu = 0;
        if (const auto mask = intelGpuBusyFile(pmu.filePath(QStringLiteral("cpumask")))) {
            const QByteArray first = pellandrine::ProcText::trimmed(*mask).toByteArray().split(',').value(0).split('-').value(0);
            if (const auto number = pellandrine::ProcText::number(first); number && *number < 4096)
                cpu = int(*number);
        }
        const QDir events(pmu.filePath(QStringLiteral("events")));
        int engines = 0;
        for (const QString& event : events.entryList({QStringLiteral("*-busy")}, QDir::Files, QDir::Name)) {
            if (engines >= maxEngines)
                break;
            const auto text = intelGpuBusyFile(events.filePath(event));
            const auto config = text ? pellandrine::GpuLoad::perfEventConfig(*text) : std::nullopt;
            if (!config)
                continue;
            if (auto counter = m_open(quint32(*type), *config, cpu)) {
                m_counters.push_back(std::move(counter));
                ++engines;
            }
        }
    }
    return !m_counters.empty();
}

QList<std::optional<pellandrine::GpuLoad::EngineSample>> IntelGpuBusy::sample()
{
    QList<std::optional<pellandrine::GpuLoad::EngineSample>> samples;
    for (const auto& counter : m_counters) {
        const auto busy = counter->read();
        samples.append(busy ? std::optional(pellandrine::GpuLoad::EngineSample{*busy, m_clock()}) : std::nullopt);
    }
    return samples;
}

std::optional<double> IntelGpuBusy::busiest()
{
    const std::lock_guard lock(m_mutex);
    if (m_counters.empty()) {
        if (!openCounters())
            return std::nullopt;
        m_last = sample();
        return std::nullopt;
    }
    auto now = sample();
    const auto fraction = pellandrine::GpuLoad::busiestEngine(m_last, now);
    m_last = std::move(now);
    return fraction;
}

} // namespace quorvelle
