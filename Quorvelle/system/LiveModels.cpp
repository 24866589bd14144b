/*
 * Builds the samplers and device models behind the tiles around one small thread pool, and takes
 * down those that use the pool before the pool itself. A sampler joins a read with a step that
 * makes the published value, either the reading as it is or something worked out from the previous
 * and current ones. The same object serves the gallery's fixed samples and carries out the tiles'
 * actions. Some actions depend on what the samplers last published: openVolume checks its folder
 * against the volumes, and processIcon trims its table by the top-apps ranking.
 */
#include "LiveModels.h"

#include "BluetoothModel.h"
#include "HackerNewsModel.h"
#include "media/MicrophoneModel.h"
#include "media/NowPlayingModel.h"
#include "platform/BackgroundWork.h"
#include "platform/AppIconSource.h"
#include "platform/ProcessApplications.h"
#include "platform/SystemReaders.h"
#include "platform/Workspace.h"

#include <PellandrineCore/system/BatteryHealthReading.h>
#include <PellandrineCore/system/PowerReading.h>
#include <PellandrineCore/system/VolumeInfo.h>

#include <PellandrineCore/system/DiskRates.h>

#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include "platform/DetachedStart.h"

#include <algorithm>

namespace quorvelle {

namespace {

// Each usage gets a QVariant of its own, and processIcon unpacks the entries by this same type, so
// the two must change together.
QVariantList liveModelsUsages(const QList<pellandrine::ProcessUsage>& usages)
{
    QVariantList list;
    for (const auto& usage : usages)
        list.append(QVariant::fromValue(usage));
    return list;
}

// openVolume unpacks these entries as VolumeInfo, so the element type must stay the same in both
// places.
QVariantList liveModelsVolumes(const QList<pellandrine::VolumeInfo>& volumes)
{
    QVariantList list;
    for (const auto& volume : volumes)
        list.append(QVariant::fromValue(volume));
    return list;
}

} // namespace

const QStringList LiveModels::systemMonitorApplications{
    QStringLiteral("org.gnome.SystemMonitor"),      QStringLiteral("gnome-system-monitor"),
    QStringLiteral("org.kde.plasma-systemmonitor"), QStringLiteral("org.kde.ksysguard"),
    QStringLiteral("xfce4-taskmanager"),            QStringLiteral("mate-system-monitor"),
    QStringLiteral("lxtask"),
};

// With no devices given, the samplers and the Bluetooth model are still made, but microphone,
// nowPlaying and hackerNews stay null.
LiveModels::LiveModels(std::shared_ptr<const SystemReaders> readers, const Clock& clock, Scheduler& scheduler,
                       QObject* parent)
    : LiveModels(std::move(readers), clock, scheduler, Devices{}, parent)
{
}

LiveModels::LiveModels(std::shared_ptr<const SystemReaders> readers, const Clock& clock, Scheduler& scheduler,
                       Devices devices, QObject* parent)
    : QObject(parent)
    , m_readers(std::move(readers))
    , m_pool(std::make_unique<QThreadPool>())
    , m_workspace(devices.workspace)
    , m_processes(devices.processes)
    , m_icons(devices.icons)
{
    // Enough that the latency check's wait does not queue the 2-second samplers behind it.
    m_pool->setMaxThreadCount(3);
    // An idle thread ends after 30 s, so the pool shrinks when no tile refreshes.
    m_pool->setExpiryTimeout(30'000);
    const Sampler::Services services{clock, scheduler, *m_pool};
    // The read functions capture this pointer by copy and never `this`: a read that outlasts the
    // destructor then still has its readers and touches no dead member.
    const std::shared_ptr<const SystemReaders> r = m_readers;

    // The two numbers are the seconds between reads and the history's length, so 2 and 40 cover
    // about 80 s.
    m_gpu = Sampler::identity<double>(services, 2, 40, [r] { return r->gpu(); });
    m_pressure = Sampler::identity<pellandrine::PressureReading>(services, 2, 40, [r] { return r->memoryPressure(); });
    // A rate needs two readings, so the raw type differs from the published one, and `between`
    // works it out from the earlier and the current counters.
    m_diskActivity = Sampler::make<pellandrine::DiskCounters, pellandrine::DiskRates>(
        services, 2, 40, [r] { return r->diskCounters(); }, &pellandrine::DiskRates::between);
    m_topApps = Sampler::make<pellandrine::ProcessSnapshot, QVariantList>(
        services, 5, 1, [r] { return r->processSnapshot(); },
        [](const std::optional<pellandrine::ProcessSnapshot>& previous,
           const pellandrine::ProcessSnapshot& current) -> std::optional<QVariantList> {
            // When no ranking can be made, nullopt is passed on. An empty list would instead say
            // that there is a ranking with no processes in it.
            if (const auto top = pellandrine::ProcessSnapshot::topProcesses(previous, current))
                return liveModelsUsages(*top);
            return std::nullopt;
        });
    m_wifi = Sampler::identity<pellandrine::WiFiReading>(services, 5, 1, [r] { return r->wifi(); });
    // The check is wrapped in an optional that is always filled, so a failed check, one without a
    // time, still counts as a value and enters the history.
    m_latency = Sampler::identity<pellandrine::LatencyCheck>(
        services, 30, 20, [r] { return std::optional<pellandrine::LatencyCheck>(r->latency()); });
    m_thermal = Sampler::make<pellandrine::ThermalLevel, int>(
        services, 10, 1, [r] { return r->thermal(); },
        [](const std::optional<pellandrine::ThermalLevel>&, const pellandrine::ThermalLevel& level) {
            // Published as a plain number, which is what LiveFigures::thermal takes.
            return std::optional<int>(level.raw());
        });
    // 40 values at 300 s each cover 12,000 s, or 3 hours and 20 minutes.
    m_batteryHealth = Sampler::identity<pellandrine::BatteryHealthReading>(services, 300, 40, [r] { return r->batteryHealth(); });
    m_power = Sampler::identity<pellandrine::PowerReading>(
        services, 20, 1, [r] { return std::optional<pellandrine::PowerReading>(r->power()); });
    m_volumes = Sampler::make<QList<pellandrine::VolumeInfo>, QVariantList>(
        services, 5, 1, [r] { return std::optional<QList<pellandrine::VolumeInfo>>(r->volumes()); },
        [](const std::optional<QList<pellandrine::VolumeInfo>>&, const QList<pellandrine::VolumeInfo>& volumes) {
            return std::optional<QVariantList>(liveModelsVolumes(volumes));
        });
    m_bluetooth = std::make_unique<BluetoothModel>(m_readers, *m_pool, devices.workspace);
    if (devices.audio && devices.defaults)
        m_microphone = std::make_unique<MicrophoneModel>(*devices.audio, *devices.defaults);
    // Only the players and the defaults decide whether this model is made; the icons are handed on
    // even when null.
    if (devices.players && devices.defaults)
        m_nowPlaying = std::make_unique<NowPlayingModel>(*devices.players, *devices.defaults, scheduler, devices.icons);
    if (devices.paths && devices.defaults && devices.log) {
        // Its cache is read and written on the samplers' pool, which outlives it.
        m_hackerNews = std::make_unique<HackerNewsModel>(
            HackerNewsModel::Services{*devices.paths, *devices.defaults, clock, scheduler, *devices.log, *m_pool});
    }
}

LiveModels::~LiveModels()
{
    // The samplers go first, so no answer reaches them; then the pool is let go.
    m_gpu.reset();
    m_pressure.reset();
    m_diskActivity.reset();
    m_topApps.reset();
    m_wifi.reset();
    m_latency.reset();
    m_thermal.reset();
    m_batteryHealth.reset();
    m_power.reset();
    m_volumes.reset();
    m_bluetooth.reset();
    // This model holds a reference to the pool, so it must be gone before the pool is. The
    // microphone and now-playing models are not given the pool, so they can wait for the members'
    // own destruction.
    m_hackerNews.reset();
    // A latency check may wait up to 5 s, ten times this limit, so a read can still be running
    // when the destructor returns.
    BackgroundWork::finish(m_pool, std::chrono::milliseconds(500));
}

QList<double> LiveModels::previewSeries(const QList<double>& keys)
{
    // Needed before the lines below: with no keys the size to reserve would be 3 × (0 − 1) + 1 =
    // −2, and `last()` requires an element.
    if (keys.isEmpty())
        return {0};
    QList<double> values;
    values.reserve(3 * (keys.size() - 1) + 1);
    // Each pair adds its left key and the points at one and two thirds of the way; its right key
    // comes from the next pair or from the line after the loop. {0, 3, 6} gives 0, 1, 2, 3, 4, 5,
    // 6. A single key skips the loop and comes back alone.
    for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
        const double a = keys[i];
        const double b = keys[i + 1];
        values << a << a + (b - a) / 3 << a + 2 * (b - a) / 3;
    }
    values << keys.last();
    return values;
}

Sampler* LiveModels::sample(const QString& kind)
{
    // An unknown key gives a null pointer here, so one test covers both a kind not made yet and a
    // kind that does not exist.
    if (Sampler* known = m_samples.value(kind))
        return known;
    std::unique_ptr<Sampler> made;
    if (kind == QStringLiteral("gpu")) {
        QVariantList history;
        // Ten keys become 28 values. The last key equals the value given to `preview` below, so
        // the tile's figure agrees with the end of its chart; keep the two equal in the other
        // kinds as well.
        for (const double value : previewSeries({0.12, 0.18, 0.42, 0.61, 0.38, 0.22, 0.30, 0.55, 0.47, 0.34}))
            history.append(value);
        made = Sampler::preview(0.34, history);
    } else if (kind == QStringLiteral("memoryPressure")) {
        constexpr quint64 swap = 1'288'490'189;
        QVariantList history;
        for (const double value : previewSeries({0.31, 0.33, 0.36, 0.35, 0.41, 0.44, 0.40, 0.37, 0.38}))
            history.append(QVariant::fromValue(pellandrine::PressureReading{pellandrine::MemoryPressure::normal, value, swap}));
        made = Sampler::preview(
            QVariant::fromValue(pellandrine::PressureReading{pellandrine::MemoryPressure::normal, 0.38, swap}), history);
    } else if (kind == QStringLiteral("diskActivity")) {
        QVariantList history;
        // Both lists need the same number of keys to pair up: nine each, so 25 values each. They
        // end on 12.4 and 3.1, which match the 12,400,000 and 3,100,000 of the current value.
        for (const auto& rates : pellandrine::DiskRates::series(previewSeries({2, 4, 18, 30, 9, 3, 6, 14, 12.4}),
                                                                 previewSeries({1, 1, 6, 9, 4, 2, 2, 5, 3.1})))
            history.append(QVariant::fromValue(rates));
        made = Sampler::preview(QVariant::fromValue(pellandrine::DiskRates{12'400'000, 3'100'000}), history);
    } else if (kind == QStringLiteral("topApps")) {
        made = Sampler::preview(liveModelsUsages({pellandrine::ProcessUsage{1, QStringLiteral("firefox"), 1.42},
                                                  pellandrine::ProcessUsage{2, QStringLiteral("code"), 0.38},
                                                  pellandrine::ProcessUsage{3, QStringLiteral("Xorg"), 0.21}}),
                                {});
    } else if (kind == QStringLiteral("latency")) {
        QVariantList history;
        for (const double ms : {18, 21, 19, 24, 17, 22, 20, 19, 35, 21, 18, 20, 19})
            history.append(QVariant::fromValue(pellandrine::LatencyCheck{ms}));
        made = Sampler::preview(QVariant::fromValue(pellandrine::LatencyCheck{19.0}), history);
    } else {
        // Nothing is stored for an unknown kind, so the table holds only real samplers.
        return nullptr;
    }
    // Owned here, so the views that are handed it never take it over.
    Sampler* sampler = made.release();
    sampler->setParent(this);
    m_samples.insert(kind, sampler);
    return sampler;
}

QVariant LiveModels::sampleReading(const QString& kind) const
{
    if (kind == QStringLiteral("batteryHealth"))
        return QVariant::fromValue(pellandrine::BatteryHealthReading{
            pellandrine::BatteryHealth{246, 91, pellandrine::BatteryHealth::Condition::normal}});
    if (kind == QStringLiteral("power"))
        return QVariant::fromValue(pellandrine::PowerReading{96, true, true, false, 82, std::nullopt, 38});
    if (kind == QStringLiteral("bluetooth"))
        return QVariant::fromValue(
            pellandrine::BluetoothReading{true, {QStringLiteral("WH-1000XM5"), QStringLiteral("MX Keys")}});
    if (kind == QStringLiteral("wifi"))
        return QVariant::fromValue(pellandrine::WiFiReading{true, -52, -92, std::nullopt, 866});
    if (kind == QStringLiteral("volumes"))
        return liveModelsVolumes({pellandrine::VolumeInfo{QStringLiteral("/media/Samsung T7"), QStringLiteral("Samsung T7"),
                                                          612'400'000'000, 1'000'200'000'000}});
    if (kind == QStringLiteral("hackerNews")) {
        const pellandrine::HackerNewsStory story{
            41234567, QStringLiteral("Show HN: I rebuilt my home server on a Raspberry Pi and it uses 6 W at idle"), 612,
            QStringLiteral("https://www.example.org/projects/home-server"), QStringLiteral("quietbyte"), 214,
            QStringLiteral("story")};
        // Uses the same storyMap as the live tile, so the preview has the same fields. Its links
        // follow the web site setting if the model exists, and the public site otherwise.
        return HackerNewsModel::storyMap(
            story, m_hackerNews ? m_hackerNews->website() : QUrl(QLatin1String(pellandrine::HackerNewsStory::publicWebsite)));
    }
    return {};
}

QVariantMap LiveModels::sampleIcons() const
{
    QVariantMap icons;
    const std::pair<const char*, const char*> samples[] = {
        {"firefox", "firefox-esr"}, {"code", "code"}, {"rhythmbox", "org.gnome.Rhythmbox3"}};
    // Applications that are not installed are left out, and their chips show the gear.
    for (const auto& [name, id] : samples) {
        // Without an icon source the map stays empty. The names are the keys, and "firefox" and
        // "code" are spelled as in the top-apps sample so that its rows find their icons.
        if (m_icons && !m_icons->iconForApplication(QString::fromLatin1(id)).isNull())
            icons.insert(QString::fromLatin1(name), QString::fromLatin1(id));
    }
    return icons;
}

void LiveModels::openVolume(const QString& url) const
{
    // Only a folder that is listed now, opened as a local file, never as an address to parse.
    const auto volumes = m_volumes->value().toList();
    // Before the first read the list is empty, so nothing opens. The match is exact: "/media/usb/"
    // does not find a volume listed as "/media/usb".
    const bool listed = std::any_of(volumes.cbegin(), volumes.cend(), [&](const QVariant& volume) {
        return volume.value<pellandrine::VolumeInfo>().url == url;
    });
    if (listed)
        static_cast<void>(DetachedStart::openUrl(QUrl::fromLocalFile(url)));
}

void LiveModels::ejectVolume(const QString& url, const QString& name)
{
    // The work itself takes its own share of the readers and a copy of the address, not `this`,
    // because it runs on the pool and may outlast this object.
    BackgroundWork::run(this, m_pool.get(), [readers = m_readers, url] { return readers->eject(url); },
                        [this, url, name](bool succeeded) {
                            emit volumeEjected(url, name, succeeded);
                            // Asked for after a failure too, and only after the signal, so a
                            // receiver of volumeEjected may still see the old list.
                            m_volumes->refresh(true);
                        });
}

QString LiveModels::processIcon(int pid)
{
    // An empty string is a stored answer as well, so a process without an application is not
    // looked up at every call.
    if (const auto known = m_processIcons.constFind(pid); known != m_processIcons.cend())
        return *known;
    // Forget processes that left the ranking, so the table stays small and a reused id is looked
    // up anew.
    {
        // Done only when an id is not in the table. With 10 and 20 known, 20 and 30 ranked and 30
        // asked for, 10 is dropped, 20 stays and 30 is looked up.
        QSet<int> ranked;
        for (const QVariant& entry : m_topApps->value().toList())
            ranked.insert(entry.value<pellandrine::ProcessUsage>().pid);
        m_processIcons.removeIf([&](const auto& entry) { return !ranked.contains(entry.key()); });
    }
    QString application;
    if (m_processes)
        application = m_processes->applicationOf(pid).value_or(QString());
    // Stored after the trimming, so an id that is not ranked is kept too, until the next unknown
    // id comes.
    m_processIcons.insert(pid, application);
    return application;
}

void LiveModels::openSystemMonitor()
{
    if (!m_workspace)
        return;
    // All ids are tried for a running monitor before any is launched, so a running "lxtask", last
    // in the list, wins over an installed one that is not running.
    for (const QString& id : systemMonitorApplications) {
        if (m_workspace->activateRunningApplication(id))
            return;
    }
    // Reached only when none could be brought forward. The first successful launch ends the
    // search, so no second monitor is started.
    for (const QString& id : systemMonitorApplications) {
        if (m_workspace->launchApplication(id))
            return;
    }
}

} // namespace quorvelle
