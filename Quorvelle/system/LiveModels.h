#pragma once

#include "Sampler.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QThreadPool;

namespace quorvelle {

class AppIconSource;
class AudioDevices;
class BluetoothModel;
class ProcessApplications;
class Workspace;
class Clock;
class MediaPlayers;
class HackerNewsModel;
class MicrophoneModel;
class NowPlayingModel;
class Paths;
class SystemLog;
class UserDefaults;
class Scheduler;
class SystemReaders;

// The models behind the live tiles, made once with the widget context and kept for the life of
// the process. Making it reads nothing: a sampler reads only when its tile refreshes it, and a
// tile refreshes only while widgets are live, so with the bar hidden no reader runs.
//
// Each sampler is one line in the constructor and one property here; the device and feed models
// (battery, power, volumes, Bluetooth, microphone, now playing, Hacker News) join the same way.
class LiveModels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the widget context")
    Q_MOC_INCLUDE("system/BluetoothModel.h")
    Q_MOC_INCLUDE("system/HackerNewsModel.h")
    Q_MOC_INCLUDE("media/MicrophoneModel.h")
    Q_MOC_INCLUDE("media/NowPlayingModel.h")
    // Load 0…1 of the busiest graphics processor; every 2 s, 40 values.
    Q_PROPERTY(quorvelle::Sampler* gpu READ gpu CONSTANT)
    // PressureReading; every 2 s, 40 values.
    Q_PROPERTY(quorvelle::Sampler* pressure READ pressure CONSTANT)
    // DiskRates from two DiskCounters; every 2 s, 40 values.
    Q_PROPERTY(quorvelle::Sampler* diskActivity READ diskActivity CONSTANT)
    // A list of at most three ProcessUsage, busiest first; every 5 s, 1 value.
    Q_PROPERTY(quorvelle::Sampler* topApps READ topApps CONSTANT)
    // WiFiReading; every 5 s, 1 value.
    Q_PROPERTY(quorvelle::Sampler* wifi READ wifi CONSTANT)
    // LatencyCheck; every 30 s, 20 values.
    Q_PROPERTY(quorvelle::Sampler* latency READ latency CONSTANT)
    // BatteryHealthReading; every 300 s, 40 values.
    Q_PROPERTY(quorvelle::Sampler* batteryHealth READ batteryHealth CONSTANT)
    // PowerReading; every 20 s, 1 value.
    Q_PROPERTY(quorvelle::Sampler* power READ power CONSTANT)
    // A list of VolumeInfo sorted by name; every 5 s, 1 value.
    Q_PROPERTY(quorvelle::Sampler* volumes READ volumes CONSTANT)
    Q_PROPERTY(quorvelle::BluetoothModel* bluetooth READ bluetooth CONSTANT)
    // ThermalLevel as its number 0…3; every 10 s, 1 value. Linux has no thermal state to ask for at
    // once: the zones are files that may take a moment, so they are read like any other sampler.
    Q_PROPERTY(quorvelle::Sampler* thermal READ thermal CONSTANT)
    // The default input; null without a sound server service.
    Q_PROPERTY(quorvelle::MicrophoneModel* microphone READ microphone CONSTANT)
    // The music player; null without a media player service.
    Q_PROPERTY(quorvelle::NowPlayingModel* nowPlaying READ nowPlaying CONSTANT)
    // The top story of Hacker News; null without the paths, defaults and log it needs.
    Q_PROPERTY(quorvelle::HackerNewsModel* hackerNews READ hackerNews CONSTANT)
public:
    // The services of the device models; each must outlive this. A model whose service is missing
    // is not made.
    struct Devices {
        AudioDevices* audio = nullptr;
        MediaPlayers* players = nullptr;
        UserDefaults* defaults = nullptr;
        const AppIconSource* icons = nullptr;
        // Opens settings and the system monitor; null opens nothing.
        Workspace* workspace = nullptr;
        // Null gives every process the stand-in icon.
        const ProcessApplications* processes = nullptr;
        // The Hacker News cache's folder and the log of its failures.
        const Paths* paths = nullptr;
        SystemLog* log = nullptr;
    };

    // The system monitors, tried in this order.
    static const QStringList systemMonitorApplications;

    // The readers are shared with the reads in flight; the clock and scheduler must outlive this.
    LiveModels(std::shared_ptr<const SystemReaders> readers, const Clock& clock, Scheduler& scheduler,
               QObject* parent = nullptr);
    LiveModels(std::shared_ptr<const SystemReaders> readers, const Clock& clock, Scheduler& scheduler, Devices devices,
               QObject* parent = nullptr);
    // Waits a little for reads in flight; one that does not end in time is let go, and keeps the
    // readers it shares alive by itself.
    ~LiveModels() override;

    [[nodiscard]] Sampler* gpu() const { return m_gpu.get(); }
    [[nodiscard]] Sampler* pressure() const { return m_pressure.get(); }
    [[nodiscard]] Sampler* diskActivity() const { return m_diskActivity.get(); }
    [[nodiscard]] Sampler* topApps() const { return m_topApps.get(); }
    [[nodiscard]] Sampler* wifi() const { return m_wifi.get(); }
    [[nodiscard]] Sampler* latency() const { return m_latency.get(); }
    [[nodiscard]] Sampler* thermal() const { return m_thermal.get(); }
    [[nodiscard]] Sampler* batteryHealth() const { return m_batteryHealth.get(); }
    [[nodiscard]] Sampler* power() const { return m_power.get(); }
    [[nodiscard]] Sampler* volumes() const { return m_volumes.get(); }
    [[nodiscard]] BluetoothModel* bluetooth() const { return m_bluetooth.get(); }
    [[nodiscard]] MicrophoneModel* microphone() const { return m_microphone.get(); }
    [[nodiscard]] NowPlayingModel* nowPlaying() const { return m_nowPlaying.get(); }
    [[nodiscard]] HackerNewsModel* hackerNews() const { return m_hackerNews.get(); }

    // The gallery's fixed sampler of a kind ("gpu", "memoryPressure", "diskActivity", "latency"),
    // made on first use and shared by every preview; null for any other kind.
    Q_INVOKABLE quorvelle::Sampler* sample(const QString& kind);
    // The gallery's fixed reading of a kind ("batteryHealth", "power", "bluetooth", "wifi",
    // "volumes", and "hackerNews" as its model's story map); undefined for any other kind.
    Q_INVOKABLE QVariant sampleReading(const QString& kind) const;

    // The gallery's top-apps icons: process name → desktop-file id.
    Q_INVOKABLE QVariantMap sampleIcons() const;
    // Opens a listed volume's folder in the file manager.
    Q_INVOKABLE void openVolume(const QString& url) const;
    // Unmounts and ejects the volume at this mount point off the main thread; when it ends,
    // volumeEjected tells how it went and the volumes are read again at once.
    Q_INVOKABLE void ejectVolume(const QString& url, const QString& name);
    // The desktop-file id of a process's application, whose icon its chip shows; "" for none.
    // Looked up once per process while it runs.
    Q_INVOKABLE QString processIcon(int pid);
    // Brings the system monitor forward, or starts it; none installed: nothing.
    Q_INVOKABLE void openSystemMonitor();

    // Three in-between points for each pair of neighbours, ending on the last key: n keys give
    // 3(n − 1) + 1 values; no keys give the single value 0.
    [[nodiscard]] static QList<double> previewSeries(const QList<double>& keys);

signals:
    void volumeEjected(const QString& url, const QString& name, bool succeeded);

private:
    std::shared_ptr<const SystemReaders> m_readers;
    // Every sampler's reads run here, so a slow one (the latency check waits up to 5 s) never
    // holds up the application's other background work.
    std::unique_ptr<QThreadPool> m_pool;
    std::unique_ptr<Sampler> m_gpu;
    std::unique_ptr<Sampler> m_pressure;
    std::unique_ptr<Sampler> m_diskActivity;
    std::unique_ptr<Sampler> m_topApps;
    std::unique_ptr<Sampler> m_wifi;
    std::unique_ptr<Sampler> m_latency;
    std::unique_ptr<Sampler> m_thermal;
    std::unique_ptr<Sampler> m_batteryHealth;
    std::unique_ptr<Sampler> m_power;
    std::unique_ptr<Sampler> m_volumes;
    std::unique_ptr<BluetoothModel> m_bluetooth;
    Workspace* m_workspace = nullptr;
    const ProcessApplications* m_processes = nullptr;
    const AppIconSource* m_icons = nullptr;
    // Process id → desktop-file id; emptied of processes no longer ranked, so a reused id is looked up anew.
    QHash<int, QString> m_processIcons;
    std::unique_ptr<MicrophoneModel> m_microphone;
    std::unique_ptr<NowPlayingModel> m_nowPlaying;
    std::unique_ptr<HackerNewsModel> m_hackerNews;
    // Children of this object.
    QHash<QString, Sampler*> m_samples;
};

} // namespace quorvelle
