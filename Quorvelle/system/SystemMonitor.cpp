/*
 * Gathers system readings in repeated passes and publishes them as properties with change signals.
 * start() runs the first pass, and scheduleNext() chains the rest through the scheduler. Processor
 * load and network rates are differences between two readings, so each keeps its last reading as
 * the base for the next pass. The disk read runs on a pool and reports back later through
 * setDisk(), while the other readings finish within the pass. The histories are extended last, so
 * they take the values that pass has just set.
 */
#include "SystemMonitor.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/BackgroundWork.h"

#include <QtCore/QThread>

namespace quorvelle {

namespace {

constexpr auto interval = std::chrono::seconds(2);
constexpr qint64 diskIntervalSeconds = 60;

void append(QList<double>& history, double value)
{
    history.append(value);
    // Trims from the front, so the oldest value goes first: the 41st append leaves 41 values and
    // removes 41 - 40 = 1.
    if (history.size() > SystemMonitor::historyLength)
        history.remove(0, history.size() - SystemMonitor::historyLength);
}

} // namespace

SystemMonitor::SystemMonitor(SystemCounters& counters, const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_counters(counters)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_diskPool(std::make_unique<QThreadPool>())
{
    m_diskPool->setMaxThreadCount(1);
    // Read once, because the property is declared CONSTANT and has no change signal; if the read
    // fails the total stays 0.
    if (const auto memory = m_counters.memory())
        m_memoryTotalBytes = memory->totalBytes;
}

SystemMonitor::~SystemMonitor()
{
    // The read borrows the counters: let it end first, but not for ever (a hung mount).
    BackgroundWork::finish(m_diskPool, std::chrono::seconds(2));
}

void SystemMonitor::start()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_started)
        return;
    m_started = true;
    sample();
    scheduleNext();
}

void SystemMonitor::scheduleNext()
{
    // The next pass is requested only after sample() has returned, so passes do not overlap and a
    // slow one pushes the later ones back.
    m_scheduler.after(interval, this, [this] {
        sample();
        scheduleNext();
    });
}

void SystemMonitor::sample()
{
    Q_ASSERT(QThread::currentThread() == thread());
    sampleCPU();
    sampleMemory();
    readDiskCapacity();
    sampleNetwork();
    appendToHistory();
}

void SystemMonitor::sampleCPU()
{
    const auto ticks = m_counters.cpuTicks();
    // The old ticks stay as the base after a failed read, so the next load covers the longer span.
    if (!ticks)
        return;
    if (m_lastTicks) {
        if (const auto load = ticks->loadSince(*m_lastTicks))
            setCpuUsage(*load);
    }
    m_lastTicks = ticks;
}

void SystemMonitor::sampleMemory()
{
    if (const auto memory = m_counters.memory())
        setMemoryUsedBytes(memory->usedBytes());
}

void SystemMonitor::readDiskCapacity()
{
    const QDateTime now = m_clock.now();
    // With passes 2 seconds apart, one 58 seconds after the last read is skipped and one at 60
    // seconds reads again.
    if (m_lastDiskSample && m_lastDiskSample->secsTo(now) < diskIntervalSeconds)
        return;
    // Stamped when the read starts, so a slow or failed read is not retried before a minute.
    m_lastDiskSample = now;
    // The worker gets only this pointer, not the monitor, whose members stay with its own thread.
    const SystemCounters* counters = &m_counters;
    BackgroundWork::run(
        this, m_diskPool.get(), [counters] { return counters->rootDiskSpace(); },
        [this](const std::optional<DiskSpace>& space) {
            if (space)
                setDisk(*space);
        });
}

void SystemMonitor::sampleNetwork()
{
    const auto counters = m_counters.network();
    if (!counters)
        return;
    const QDateTime now = m_clock.now();
    if (m_lastNetwork) {
        // Uses the time really elapsed, not the nominal interval: 2000 ms gives 2.0, and after one
        // failed read about 4000 ms gives 4.0, so the rates stay per second.
        const double seconds = double(m_lastNetwork->at.msecsTo(now)) / 1000;
        if (const auto rates = counters->ratesSince(m_lastNetwork->counters, seconds))
            setRates(rates->first, rates->second);
    }
    m_lastNetwork = NetworkSample{*counters, now};
}

void SystemMonitor::appendToHistory()
{
    // Appends even when the value did not change or could not be read, so the three histories grow
    // together and stay aligned, one point per pass. The first point of each is 0, as no
    // difference exists yet.
    append(m_cpuHistory, m_cpuUsage);
    emit cpuHistoryChanged();
    append(m_downloadHistory, m_downloadBytesPerSecond);
    emit downloadHistoryChanged();
    append(m_uploadHistory, m_uploadBytesPerSecond);
    emit uploadHistoryChanged();
}

void SystemMonitor::setCpuUsage(double value)
{
    if (m_cpuUsage == value)
        return;
    m_cpuUsage = value;
    emit cpuUsageChanged();
}

void SystemMonitor::setMemoryUsedBytes(quint64 value)
{
    if (m_memoryUsedBytes == value)
        return;
    m_memoryUsedBytes = value;
    emit memoryUsedBytesChanged();
}

void SystemMonitor::setDisk(const DiskSpace& space)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_diskFreeBytes != space.freeBytes) {
        m_diskFreeBytes = space.freeBytes;
        emit diskFreeBytesChanged();
    }
    if (m_diskTotalBytes != space.totalBytes) {
        m_diskTotalBytes = space.totalBytes;
        emit diskTotalBytesChanged();
    }
}

void SystemMonitor::setRates(double download, double upload)
{
    if (m_downloadBytesPerSecond != download) {
        m_downloadBytesPerSecond = download;
        emit downloadBytesPerSecondChanged();
    }
    if (m_uploadBytesPerSecond != upload) {
        m_uploadBytesPerSecond = upload;
        emit uploadBytesPerSecondChanged();
    }
}

} // namespace quorvelle
