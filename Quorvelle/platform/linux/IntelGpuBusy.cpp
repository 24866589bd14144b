/*
 * Measures how busy Intel graphics engines are by holding kernel performance counters open and
 * comparing two readings of them. busiest() drives everything: while no engine is held it calls
 * openCounters(), which walks the PMUs in sysfs and hands each one to openI915() or openXe() to
 * fill m_engines. Later calls read those counters through sample() and compare the result with
 * m_last. Both lists follow the order of m_engines, so entry i in each belongs to the same engine.
 * Only busiest() takes m_mutex; the private methods that touch this state rely on it.
 */
#include "IntelGpuBusy.h"

#include <PellandrineCore/system/ProcText.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <limits>
#include <utility>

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

// The GT and engine class of each engine class of the xe card whose PMU is `name`, from the
// card's folders (tile0/gt0/engines/rcs…): "xe_0000_00_02.0" is the card at PCI address
// 0000:00:02.0. Where they cannot be read, GT 0's five classes, whose engines are then found by
// trying them.
QList<std::pair<quint64, quint64>> xeEngineClasses(const QString& sys, const QString& name)
{
    // The driver's names of its engine classes, with their numbers in its parameters.
    static constexpr std::pair<const char*, quint64> classes[] = {
        {"rcs", 0}, {"bcs", 1}, {"vcs", 2}, {"vecs", 3}, {"ccs", 4}};
    QList<std::pair<quint64, quint64>> found;
    if (name.startsWith(QLatin1String("xe_"))) {
        const QDir card(sys + QStringLiteral("/bus/pci/devices/") + name.mid(3).replace(QLatin1Char('_'), QLatin1Char(':')));
        for (const QString& tile : card.entryList({QStringLiteral("tile*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir gts(card.filePath(tile));
            for (const QString& gtName : gts.entryList({QStringLiteral("gt*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
                // "gt0" leaves "0", which is GT 0. A folder with anything but a number after "gt"
                // is passed over.
                const auto gt = pellandrine::ProcText::number(gtName.mid(2).toLatin1());
                if (!gt)
                    continue;
                const QDir engines(gts.filePath(gtName + QStringLiteral("/engines")));
                for (const auto& [className, number] : classes)
                    if (engines.exists(QLatin1String(className)))
                        found.append({*gt, number});
            }
        }
    }
    // A PMU called plain "xe" carries no address to look up, so it comes here as well.
    if (found.isEmpty())
        for (const auto& [className, number] : classes)
            found.append({0, number});
    // Pairs sort by GT, then by class, as numbers: {0, 4} comes before {1, 0}. This fixes which
    // engines are opened first, and so which ones fit under maxEngines.
    std::sort(found.begin(), found.end());
    return found;
}

// Owns one perf descriptor from construction to destruction. Copying is deleted because a second
// owner would close the same descriptor again.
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
        // perfCounter() leaves read_format at zero, so the kernel returns a single 64-bit value.
        // Any other length is treated as a failed read.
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
    // The zeroes matter: with the disabled bit clear the counter runs from the moment it opens,
    // and no separate enable call is needed.
    perf_event_attr attributes{};
    attributes.type = type;
    // The kernel uses the size to tell which layout of the structure the caller was built with.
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
    // The seconds are widened before the multiplication: 2 s and 5 ns give 2,000,000,005.
    return quint64(now.tv_sec) * 1'000'000'000ull + quint64(now.tv_nsec);
}

bool IntelGpuBusy::openCounters()
{
    m_engines.clear();
    // i915: "i915" for the integrated card, "i915_<PCI address>" for each discrete one. xe:
    // "xe_<PCI address>" ("xe_0000_00_02.0").
    const QDir devices(m_sys + QStringLiteral("/bus/event_source/devices"));
    for (const QString& name : devices.entryList({QStringLiteral("i915"), QStringLiteral("i915_*"), QStringLiteral("xe"),
                                                  QStringLiteral("xe_*")},
                                                 QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir pmu(devices.filePath(name));
        const auto typeText = intelGpuBusyFile(pmu.filePath(QStringLiteral("type")));
        const auto type = typeText ? pellandrine::ProcText::number(pellandrine::ProcText::trimmed(*typeText)) : std::nullopt;
        // The type is narrowed to 32 bits below; a larger number would be cut to the type of some
        // other PMU.
        if (!type || *type > std::numeric_limits<quint32>::max())
            continue;
        // The processor the counters live on: the first of the driver's mask ("0", "0-7").
        int cpu = 0;
        // Without a readable mask the counters are opened on processor 0.
        if (const auto mask = intelGpuBusyFile(pmu.filePath(QStringLiteral("cpumask")))) {
            // "2-5,8" is cut at the comma to "2-5", then at the dash to "2". The bound on the next
            // line keeps the conversion to int in range.
            const QByteArray first = pellandrine::ProcText::trimmed(*mask).toByteArray().split(',').value(0).split('-').value(0);
            if (const auto number = pellandrine::ProcText::number(first); number && *number < 4096)
                cpu = int(*number);
        }
        if (name.startsWith(QLatin1String("xe")))
            openXe(pmu.path(), quint32(*type), cpu);
        else
            openI915(pmu.path(), quint32(*type), cpu);
    }
    return !m_engines.empty();
}

void IntelGpuBusy::openI915(const QString& pmu, quint32 type, int cpu)
{
    const QDir events(pmu + QStringLiteral("/events"));
    int engines = 0;
    // Each matching file describes one engine's busy counter. The limit counts counters that
    // opened, so an event that cannot be parsed or is refused uses up no place.
    for (const QString& event : events.entryList({QStringLiteral("*-busy")}, QDir::Files, QDir::Name)) {
        if (engines >= maxEngines)
            break;
        const auto text = intelGpuBusyFile(events.filePath(event));
        const auto config = text ? pellandrine::GpuLoad::perfEventConfig(*text) : std::nullopt;
        if (!config)
            continue;
        if (auto counter = m_open(type, *config, cpu)) {
            // The null second counter tells sample() to measure this engine against the clock.
            m_engines.push_back({std::move(counter), nullptr});
            ++engines;
        }
    }
}

// Two events serve all engines of an xe card; which engine is meant goes into the configuration,
// at the bit positions the PMU's format files give. Without both events there is no fraction to
// form, so the card is left out.
void IntelGpuBusy::openXe(const QString& pmu, quint32 type, int cpu)
{
    const QDir folder(pmu);
    const auto active = intelGpuBusyFile(folder.filePath(QStringLiteral("events/engine-active-ticks")));
    const auto total = intelGpuBusyFile(folder.filePath(QStringLiteral("events/engine-total-ticks")));
    if (!active || !total)
        return;
    // Where the events' fields and the engine's parameters go in the configuration.
    QMap<QByteArray, QByteArray> formats;
    const QDir formatFolder(folder.filePath(QStringLiteral("format")));
    for (const QString& field : formatFolder.entryList(QDir::Files, QDir::Name).mid(0, 32))
        if (const auto text = intelGpuBusyFile(formatFolder.filePath(field)))
            formats.insert(field.toUtf8(), *text);
    // Declared outside the class loop, so maxEngines bounds the whole card, not each class.
    int engines = 0;
    for (const auto& [gt, engineClass] : xeEngineClasses(m_sys, QFileInfo(pmu).fileName())) {
        // A class's engines are numbered from 0: the first one the driver refuses ends them (as
        // does a refusal of the counters themselves).
        for (quint64 instance = 0; engines < maxEngines; ++instance) {
            const QList<std::pair<QByteArray, quint64>> engine{
                {"gt", gt}, {"engine_class", engineClass}, {"engine_instance", instance}};
            const auto activeConfig = pellandrine::GpuLoad::perfEventConfig(*active, formats, engine);
            const auto totalConfig = pellandrine::GpuLoad::perfEventConfig(*total, formats, engine);
            if (!activeConfig || !totalConfig)
                break;
            auto busy = m_open(type, *activeConfig, cpu);
            // Both counters or neither: if the second is refused, the first is closed as `busy`
            // goes out of scope, and no half engine reaches m_engines.
            auto ticks = busy ? m_open(type, *totalConfig, cpu) : nullptr;
            if (!busy || !ticks)
                break;
            m_engines.push_back({std::move(busy), std::move(ticks)});
            ++engines;
        }
    }
}

QList<std::optional<pellandrine::GpuLoad::EngineSample>> IntelGpuBusy::sample()
{
    QList<std::optional<pellandrine::GpuLoad::EngineSample>> samples;
    for (const Engine& engine : m_engines) {
        const auto busy = engine.busy->read();
        // The clock is read straight after the busy counter, so the two numbers describe nearly
        // the same moment.
        const auto clock = engine.total ? engine.total->read() : std::optional(m_clock());
        // A failed read still takes its place as an empty entry; leaving it out would shift later
        // engines against those in m_last.
        samples.append(busy && clock ? std::optional(pellandrine::GpuLoad::EngineSample{*busy, *clock}) : std::nullopt);
    }
    return samples;
}

// An i915 engine whose busy counter grows by 500,000,000 ns while the clock advances 1,000,000,000
// ns was half busy, 0.5. The interval runs from the previous call by whichever caller, since
// m_last is shared.
std::optional<double> IntelGpuBusy::busiest()
{
    const std::lock_guard lock(m_mutex);
    // Opening is tried again on every call until an engine opens. From then on the set stays as it
    // is, so a card that appears later is not added.
    if (m_engines.empty()) {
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
