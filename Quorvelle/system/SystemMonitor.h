#pragma once

#include "platform/SystemCounters.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorvelle {

class Clock;
class Scheduler;

// The machine at a glance, sampled every 2 seconds once started: processor load, memory in use,
// the network's receive and send rates over the physical links, and the free and total space of
// the start-up disk (read off the main thread, at most once a minute), with the last 40 values of
// the load and the rates for the charts. A value is published only when it changed; a counter that
// could not be read, or went back, leaves its value as it was. Never stops once started.
class SystemMonitor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the widget context")
    // Fractions 0…1; 0 until the second pass.
    Q_PROPERTY(double cpuUsage READ cpuUsage NOTIFY cpuUsageChanged)
    Q_PROPERTY(quint64 memoryUsedBytes READ memoryUsedBytes NOTIFY memoryUsedBytesChanged)
    Q_PROPERTY(quint64 memoryTotalBytes READ memoryTotalBytes CONSTANT)
    // 0 until the first disk read returns.
    Q_PROPERTY(qint64 diskFreeBytes READ diskFreeBytes NOTIFY diskFreeBytesChanged)
    Q_PROPERTY(qint64 diskTotalBytes READ diskTotalBytes NOTIFY diskTotalBytesChanged)
    Q_PROPERTY(double downloadBytesPerSecond READ downloadBytesPerSecond NOTIFY downloadBytesPerSecondChanged)
    Q_PROPERTY(double uploadBytesPerSecond READ uploadBytesPerSecond NOTIFY uploadBytesPerSecondChanged)
    // Oldest first, at most 40 values each.
    Q_PROPERTY(QList<double> cpuHistory READ cpuHistory NOTIFY cpuHistoryChanged)
    Q_PROPERTY(QList<double> downloadHistory READ downloadHistory NOTIFY downloadHistoryChanged)
    Q_PROPERTY(QList<double> uploadHistory READ uploadHistory NOTIFY uploadHistoryChanged)
public:
    static constexpr qsizetype historyLength = 40;

    // Reads the memory total at once; samples nothing until start(). The counters, clock and
    // scheduler must outlive the monitor.
    SystemMonitor(SystemCounters& counters, const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    // Waits a little for a disk read that is still running, which uses the counters; its answer is
    // dropped.
    ~SystemMonitor() override;

    // Samples at once, then every 2 seconds for the life of the monitor. A second call does nothing.
    void start();

    [[nodiscard]] double cpuUsage() const { return m_cpuUsage; }
    [[nodiscard]] quint64 memoryUsedBytes() const { return m_memoryUsedBytes; }
    [[nodiscard]] quint64 memoryTotalBytes() const { return m_memoryTotalBytes; }
    [[nodiscard]] qint64 diskFreeBytes() const { return m_diskFreeBytes; }
    [[nodiscard]] qint64 diskTotalBytes() const { return m_diskTotalBytes; }
    [[nodiscard]] double downloadBytesPerSecond() const { return m_downloadBytesPerSecond; }
    [[nodiscard]] double uploadBytesPerSecond() const { return m_uploadBytesPerSecond; }
    [[nodiscard]] const QList<double>& cpuHistory() const { return m_cpuHistory; }
    [[nodiscard]] const QList<double>& downloadHistory() const { return m_downloadHistory; }
    [[nodiscard]] const QList<double>& uploadHistory() const { return m_uploadHistory; }

signals:
    void cpuUsageChanged();
    void memoryUsedBytesChanged();
    void diskFreeBytesChanged();
    void diskTotalBytesChanged();
    void downloadBytesPerSecondChanged();
    void uploadBytesPerSecondChanged();
    void cpuHistoryChanged();
    void downloadHistoryChanged();
    void uploadHistoryChanged();

private:
    // One pass: processor, memory, disk (started, not awaited), network, histories.
    void sample();
    void sampleCPU();
    void sampleMemory();
    void readDiskCapacity();
    void sampleNetwork();
    void appendToHistory();
    void scheduleNext();

    void setCpuUsage(double value);
    void setMemoryUsedBytes(quint64 value);
    void setDisk(const DiskSpace& space);
    void setRates(double download, double upload);

    SystemCounters& m_counters;
    const Clock& m_clock;
    Scheduler& m_scheduler;

    double m_cpuUsage = 0;
    quint64 m_memoryUsedBytes = 0;
    quint64 m_memoryTotalBytes = 0;
    qint64 m_diskFreeBytes = 0;
    qint64 m_diskTotalBytes = 0;
    double m_downloadBytesPerSecond = 0;
    double m_uploadBytesPerSecond = 0;
    QList<double> m_cpuHistory;
    QList<double> m_downloadHistory;
    QList<double> m_uploadHistory;

    bool m_started = false;
    std::optional<pellandrine::CpuTicks> m_lastTicks;
    struct NetworkSample {
        pellandrine::NetworkCounters counters;
        QDateTime at;
    };
    std::optional<NetworkSample> m_lastNetwork;
    std::optional<QDateTime> m_lastDiskSample;
    // Its own single thread, so a disk that stops answering holds up nothing else.
    std::unique_ptr<QThreadPool> m_diskPool;
};

} // namespace quorvelle
