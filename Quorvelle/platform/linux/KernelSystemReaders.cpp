/*
 * Reads the machine's state from proc and sysfs, from D-Bus services, from the graphics readers
 * and from one timed TCP connection. Most methods follow one path: collect raw text or properties
 * within a limit of size or time, then let a pellandrine type turn them into a reading. m_places
 * says where to look (the proc and sys roots, the bus address, the latency host), so the same code
 * can run against another tree or bus. gpu() keeps its NVIDIA and Intel readers between calls,
 * because Intel's load is the difference between two of them. Disk and process readings carry a
 * monotonic time stamp from which rates can be worked out.
 */
#include "KernelSystemReaders.h"

#include "BoundedBusCalls.h"
#include "IntelGpuBusy.h"
#include "NvmlGpuLoad.h"

#include <PellandrineCore/system/GpuLoad.h>
#include <PellandrineCore/system/LatencyProbe.h>
#include <PellandrineCore/system/MountedDrive.h>
#include <PellandrineCore/system/PowerSupplyFacts.h>
#include <PellandrineCore/system/ThermalZone.h>
#include <PellandrineCore/system/WiFiSignal.h>
#include <PellandrineCore/system/WirelessStats.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QSet>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace quorvelle {

namespace {

// A kernel file's text, at most `limit` bytes; nothing when it cannot be opened or read (a process
// that ended, a sensor that failed to answer).
std::optional<QByteArray> kernelReadersFile(const QString& path, qsizetype limit = 64 * 1024)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray text;
    std::array<char, 4096> chunk{};
    // Kernel files often report a size of 0 and may hand out their text in pieces, so reading goes
    // on until the end or the limit. With a limit of 64 the first request is for 64 bytes, not
    // 4096. Longer text is cut at the limit, possibly in the middle of a line.
    while (text.size() < limit) {
        const ssize_t count = ::read(fd, chunk.data(), size_t(std::min<qsizetype>(qsizetype(chunk.size()), limit - text.size())));
        if (count < 0) {
            ::close(fd);
            // What was read so far is dropped, so a caller never takes the first part of a table
            // for the whole.
            return std::nullopt;
        }
        if (count == 0)
            break;
        text.append(chunk.data(), count);
    }
    ::close(fd);
    return text;
}

// The monotonic clock does not jump when the time of day is set, so the difference between two
// stamps is a usable interval.
quint64 kernelReadersMonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return quint64(now.tv_sec) * 1'000'000'000ull + quint64(now.tv_nsec);
}

// NetworkManager's device type of a Wi-Fi device.
constexpr uint kKernelReadersWifiDeviceType = 2;
constexpr char kKernelReadersNetworkManager[] = "org.freedesktop.NetworkManager";

// Calls to NetworkManager within one overall deadline, so a service that stopped answering holds
// the reading up for at most that long.
class KernelReadersBus {
public:
    // The budget starts running here, not at the first call, so the object is made just before it
    // is used.
    KernelReadersBus(QDBusConnection connection, std::chrono::milliseconds budget)
        : m_connection(std::move(connection))
        , m_deadline(budget)
    {
    }

    [[nodiscard]] std::optional<QDBusMessage> call(const QString& path, const QString& interface, const QString& method,
                                                   const QVariantList& arguments)
    {
        if (!m_connection.isConnected() || m_deadline.hasExpired())
            return std::nullopt;
        QDBusMessage message = QDBusMessage::createMethodCall(
            QString::fromLatin1(kKernelReadersNetworkManager), path, interface, method);
        message.setArguments(arguments);
        // With 1800 ms left a call may take 500 ms, with 120 ms left only 120. The lower bound
        // covers a deadline that runs out just after the check above.
        const int timeout = int(std::clamp<qint64>(m_deadline.remainingTime(), 1, 500));
        const QDBusMessage reply = m_connection.call(message, QDBus::Block, timeout);
        // An empty reply counts as a failure, so callers can take the first argument without
        // checking.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        return reply;
    }

    [[nodiscard]] std::optional<QVariant> property(const QString& path, const char* interface, const char* name)
    {
        const auto reply = call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                {QString::fromLatin1(interface), QString::fromLatin1(name)});
        if (!reply)
            return std::nullopt;
        // Properties.Get wraps its value in a D-Bus variant, which is taken off here so that
        // callers see the plain value.
        return reply->arguments().constFirst().value<QDBusVariant>().variant();
    }

private:
    QDBusConnection m_connection;
    QDeadlineTimer m_deadline;
};

// A value that is missing or does not convert gives nothing rather than 0, so a 0 was really
// reported.
std::optional<uint> kernelReadersUnsigned(const std::optional<QVariant>& value)
{
    if (!value)
        return std::nullopt;
    bool ok = false;
    const uint number = value->toUInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

KernelSystemReaders::KernelSystemReaders()
    : KernelSystemReaders(Places{})
{
}

KernelSystemReaders::KernelSystemReaders(Places places)
    : m_places(std::move(places))
{
    // An empty host selects the default host and port together; a port given without a host is
    // replaced.
    if (m_places.latencyHost.isEmpty()) {
        m_places.latencyHost = QString::fromLatin1(pellandrine::LatencyProbe::address);
        m_places.latencyPort = pellandrine::LatencyProbe::port;
    }
}

// Defined here, where NvmlGpuLoad and IntelGpuBusy are complete types, as destroying a unique_ptr
// to them requires.
KernelSystemReaders::~KernelSystemReaders() = default;

std::optional<double> KernelSystemReaders::gpu() const
{
    // AMD's driver writes its load to a file; NVIDIA's is asked through its library and Intel's
    // measured from its counters. The busiest card of any of them is the reading.
    std::call_once(m_gpuReadersMade, [this] {
        // Made at the first call, so the NVIDIA library is not loaded for a caller that never asks
        // for graphics load. call_once makes other threads wait until both readers exist.
        m_nvidia = std::make_unique<NvmlGpuLoad>(m_places.nvidia ? NvmlGpuLoad::load() : std::nullopt);
        m_intel = std::make_unique<IntelGpuBusy>(m_places.sys);
    });
    // Stays empty until some card answers, which keeps "no reading" apart from an idle 0. With 0.2
    // from AMD, nothing from NVIDIA and 0.6 from Intel the result is 0.6. All three are asked on
    // every call, which also keeps Intel's interval current.
    std::optional<double> busiest;
    for (const auto& reading : {amdGpu(), m_nvidia->busiest(), m_intel->busiest()})
        if (reading)
            busiest = std::max(busiest.value_or(0.0), *reading);
    return busiest;
}

std::optional<double> KernelSystemReaders::amdGpu() const
{
    // card0, card1…; the connectors (card0-eDP-1) belong to a card already counted.
    const QDir drm(m_places.sys + QStringLiteral("/class/drm"));
    QList<QByteArray> texts;
    for (const QString& card : drm.entryList({QStringLiteral("card*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isCard = false;
        // "card0" leaves "0", a number; "card0-eDP-1" leaves "0-eDP-1", which is not.
        card.mid(4).toUInt(&isCard);
        if (!isCard)
            continue;
        // Cards of other drivers have no such file and add nothing to the list.
        if (auto text = kernelReadersFile(drm.filePath(card + QStringLiteral("/device/gpu_busy_percent")), 64))
            texts.append(*text);
    }
    return pellandrine::GpuLoad::busiest(texts);
}

std::optional<pellandrine::PressureReading> KernelSystemReaders::memoryPressure() const
{
    const auto meminfo = kernelReadersFile(m_places.proc + QStringLiteral("/meminfo"));
    if (!meminfo)
        return std::nullopt;
    // Only kernels with pressure stall information have this file. Without it the reading is made
    // from meminfo alone. The view passed below points into `stall`, which outlives the call.
    const auto stall = kernelReadersFile(m_places.proc + QStringLiteral("/pressure/memory"), 4096);
    return pellandrine::PressureReading::read(
        *meminfo, stall ? std::optional<QByteArrayView>(*stall) : std::nullopt);
}

std::optional<pellandrine::DiskCounters> KernelSystemReaders::diskCounters() const
{
    // A whole disk has a "device" link in /sys/block; loop, device-mapper and RAID volumes do not.
    const QDir block(m_places.sys + QStringLiteral("/block"));
    // These names separate whole disks from the other rows of diskstats. A partition such as sda1
    // has a row of its own there, and counting it beside sda would count the same transfers twice.
    QSet<QString> disks;
    for (const QString& name : block.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo::exists(block.filePath(name + QStringLiteral("/device"))))
            disks.insert(name);
    }
    const auto text = kernelReadersFile(m_places.proc + QStringLiteral("/diskstats"), 1024 * 1024);
    if (!text)
        return std::nullopt;
    // The stamp is taken after the text has been read, so it belongs to these counters.
    return pellandrine::DiskCounters::parse(*text, disks, kernelReadersMonotonicNanoseconds());
}

std::optional<pellandrine::ProcessSnapshot> KernelSystemReaders::processSnapshot() const
{
    // The kernel gives process times in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
    // The rate is fixed while the system runs, so it is asked for once; sysconf reports failure as
    // -1.
    static const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0)
        return std::nullopt;
    auto snapshot = pellandrine::ProcessSnapshot::read(m_places.proc, quint32(ticksPerSecond));
    // Stamped after the last process, so the interval covers every process's reading.
    if (snapshot)
        snapshot->uptimeNanoseconds = kernelReadersMonotonicNanoseconds();
    return snapshot;
}

// Gives nothing when NetworkManager does not answer or has no Wi-Fi device, a reading with isOn
// unset when wireless is off, and one without network details when no access point is in use.
// Every call shares one budget of two seconds, so a slow service can also leave the later fields
// unfilled.
std::optional<pellandrine::WiFiReading> KernelSystemReaders::wifi() const
{
    const QDBusConnection connection = m_places.busAddress.isEmpty()
        ? QDBusConnection::systemBus()
        // Named by the address: a name already taken returns that connection, whatever its bus.
        : QDBusConnection::connectToBus(m_places.busAddress, QStringLiteral("quorvelle-wifi-reader ") + m_places.busAddress);
    KernelReadersBus bus(connection, std::chrono::milliseconds(2000));
    const QString managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
    const auto devices = bus.call(managerPath, QString::fromLatin1(kKernelReadersNetworkManager),
                                  QStringLiteral("GetDevices"), {});
    if (!devices)
        return std::nullopt;
    const auto paths = qdbus_cast<QList<QDBusObjectPath>>(devices->arguments().constFirst());
    QString device;
    // Each device costs a round trip to the service, hence the cap. The first Wi-Fi device found
    // is the one reported.
    for (const QDBusObjectPath& path : paths.mid(0, 32)) {
        const auto type = kernelReadersUnsigned(bus.property(path.path(), "org.freedesktop.NetworkManager.Device", "DeviceType"));
        // An empty optional never equals a number, so a device that does not tell its type is
        // passed over.
        if (type == kKernelReadersWifiDeviceType) {
            device = path.path();
            break;
        }
    }
    if (device.isEmpty())
        return std::nullopt;

    pellandrine::WiFiReading reading;
    const auto enabled = bus.property(managerPath, kKernelReadersNetworkManager, "WirelessEnabled");
    // A property that cannot be read is treated like wireless switched off.
    if (!enabled || !enabled->toBool())
        return reading;
    reading.isOn = true;
    const auto bitrate = kernelReadersUnsigned(bus.property(device, "org.freedesktop.NetworkManager.Device.Wireless", "Bitrate"));
    // NetworkManager gives kilobits per second: 866,700 becomes 866.7. An unknown rate becomes 0.
    reading.megabitsPerSecond = double(bitrate.value_or(0)) / 1000;
    const auto activePoint = bus.property(device, "org.freedesktop.NetworkManager.Device.Wireless", "ActiveAccessPoint");
    const QString point = activePoint ? activePoint->value<QDBusObjectPath>().path() : QString();
    // "/" is how D-Bus says "no object": the radio is on but not connected.
    if (point.isEmpty() || point == QStringLiteral("/"))
        return reading;

    if (const auto ssid = bus.property(point, "org.freedesktop.NetworkManager.AccessPoint", "Ssid")) {
        // An SSID is up to 32 raw bytes, not text, so it is cut as bytes before being decoded as
        // UTF-8.
        const QByteArray bytes = ssid->toByteArray();
        if (!bytes.isEmpty())
            reading.networkName = QString::fromUtf8(bytes.left(32));
    }
    // The interface name picks this device's row in /proc/net/wireless.
    const auto interface = bus.property(device, "org.freedesktop.NetworkManager.Device", "Interface");
    const auto wireless = kernelReadersFile(m_places.proc + QStringLiteral("/net/wireless"));
    const auto stats = interface && wireless
        ? pellandrine::WirelessStats::parse(*wireless, interface->toString().toUtf8())
        : std::nullopt;
    // The level measured in dBm is preferred. Only without it is NetworkManager's percentage
    // converted, capped at 100 to keep it in range; with neither, rssi is left as it was
    // constructed.
    if (stats && stats->levelDbm) {
        reading.rssi = *stats->levelDbm;
    } else if (const auto strength = kernelReadersUnsigned(
                   bus.property(point, "org.freedesktop.NetworkManager.AccessPoint", "Strength"))) {
        reading.rssi = pellandrine::WiFiSignal::dbmFromStrength(int(std::min(*strength, 100u)));
    }
    // 0 stands for an unknown noise level.
    reading.noise = stats && stats->noiseDbm ? *stats->noiseDbm : 0;
    return reading;
}

pellandrine::LatencyCheck KernelSystemReaders::latency() const
{
    // Blocking waits are what a socket offers a thread without an event loop: a refusal ends the
    // wait at once, and the time-out bounds a connection that never answers.
    QTcpSocket socket;
    QElapsedTimer timer;
    // Started before the connection is asked for, so the figure covers the whole TCP handshake.
    timer.start();
    // QHostAddress takes a numeric address and looks up no names, so no DNS time enters the
    // measurement and latencyHost has to be numeric.
    socket.connectToHost(QHostAddress(m_places.latencyHost), m_places.latencyPort);
    pellandrine::LatencyCheck check;
    // 23,500,000 ns are reported as 23.5. After a refusal or time-out the field is left as
    // constructed.
    if (socket.waitForConnected(m_places.latencyTimeoutMs))
        check.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    // Closes at once instead of waiting for an orderly shutdown; nothing was sent that could be
    // lost.
    socket.abort();
    return check;
}

std::optional<pellandrine::ThermalLevel> KernelSystemReaders::thermal() const
{
    const QDir thermal(m_places.sys + QStringLiteral("/class/thermal"));
    QList<pellandrine::ThermalZone> zones;
    for (const QString& name : thermal.entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString zone = thermal.filePath(name) + QLatin1Char('/');
        pellandrine::ThermalZone entry;
        if (const auto text = kernelReadersFile(zone + QStringLiteral("temp"), 64))
            entry.milliCelsius = pellandrine::ThermalZone::parseTemperature(*text);
        // Trip points are numbered from 0, so the first missing type file ends the list, and 64
        // bounds it in any case. A trip whose temperature cannot be read is left out, but the ones
        // after it are still tried.
        for (int i = 0; i < 64; ++i) {
            const QString trip = zone + QStringLiteral("trip_point_%1_").arg(i);
            const auto type = kernelReadersFile(trip + QStringLiteral("type"), 64);
            if (!type)
                break;
            const auto temperature = kernelReadersFile(trip + QStringLiteral("temp"), 64);
            const auto value = temperature ? pellandrine::ThermalZone::parseTemperature(*temperature) : std::nullopt;
            if (value)
                entry.trips.append({pellandrine::ThermalZone::parseTripKind(*type), *value});
        }
        // A zone is added even when its temperature or trips could not be read.
        zones.append(entry);
    }
    return pellandrine::ThermalZone::levelOf(zones);
}

namespace {

// The power supplies as UPower lists them; nothing when UPower does not answer.
std::optional<QList<pellandrine::PowerSupplyFacts::Device>> kernelReadersUPowerDevices(const QString& busAddress)
{
    BoundedBusCalls bus(busAddress, QStringLiteral("org.freedesktop.UPower"), std::chrono::milliseconds(2000));
    const auto reply = bus.call(QStringLiteral("/org/freedesktop/UPower"), QStringLiteral("org.freedesktop.UPower"),
                                QStringLiteral("EnumerateDevices"));
    if (!reply)
        return std::nullopt;
    QList<pellandrine::PowerSupplyFacts::Device> devices;
    // One call per device, all on the same two-second budget. A device whose properties do not
    // arrive is left out, so the list can be shorter than UPower's, or empty.
    for (const QString& path : BoundedBusCalls::objectPaths(*reply).mid(0, 32)) {
        if (auto properties = bus.allProperties(path, QStringLiteral("org.freedesktop.UPower.Device")))
            devices.append(*properties);
    }
    return devices;
}

} // namespace

QList<pellandrine::PowerSupplyFacts::Device> KernelSystemReaders::powerSupplies() const
{
    // An empty list is still an answer from UPower. Sysfs is read only when the enumeration itself
    // fails.
    if (auto devices = kernelReadersUPowerDevices(m_places.busAddress))
        return *devices;
    return pellandrine::PowerSupplyFacts::readSysfs(m_places.sys + QStringLiteral("/class/power_supply"));
}

std::optional<pellandrine::BatteryHealthReading> KernelSystemReaders::batteryHealth() const
{
    return pellandrine::PowerSupplyFacts::health(pellandrine::PowerSupplyFacts::firstBattery(powerSupplies()));
}

pellandrine::PowerReading KernelSystemReaders::power() const
{
    // Battery and mains are judged from one list, so both describe the same moment, and the bus is
    // asked once.
    const auto devices = powerSupplies();
    return pellandrine::PowerSupplyFacts::power(pellandrine::PowerSupplyFacts::firstBattery(devices),
                                                pellandrine::PowerSupplyFacts::onLinePower(devices));
}

QList<pellandrine::MountedDrive> KernelSystemReaders::mountedDrives() const
{
    BoundedBusCalls bus(m_places.busAddress, QStringLiteral("org.freedesktop.UDisks2"), std::chrono::milliseconds(2000));
    const auto objects = bus.managedObjects(QStringLiteral("/org/freedesktop/UDisks2"));
    // A service that does not answer gives the same empty list as a machine without drives, so
    // callers cannot tell the two apart.
    return objects ? pellandrine::MountedDrive::fromObjects(*objects) : QList<pellandrine::MountedDrive>();
}

QList<pellandrine::VolumeInfo> KernelSystemReaders::volumes() const
{
    QList<pellandrine::VolumeInfo> list;
    for (const auto& drive : mountedDrives()) {
        // The sizes start at 0 and stay there if statvfs fails; the volume is listed all the same.
        pellandrine::VolumeInfo volume{drive.mountPoint, drive.name, 0, 0};
        struct statvfs figures {};
        if (::statvfs(QFile::encodeName(drive.mountPoint).constData(), &figures) == 0) {
            // f_bavail leaves out the blocks reserved for root, so this is the space an ordinary
            // user can fill. Counts are in units of f_frsize: 1,000,000 blocks of 4096 bytes are
            // 4,096,000,000 bytes. Both factors are widened first so the product is computed in 64
            // bits.
            volume.freeBytes = qint64(figures.f_bavail) * qint64(figures.f_frsize);
            volume.totalBytes = qint64(figures.f_blocks) * qint64(figures.f_frsize);
        }
        list.append(volume);
    }
    return pellandrine::VolumeInfo::sortedByName(list);
}

// Looks the volume up, unmounts it, then ejects or powers off its drive. True means the last step
// the drive supports succeeded. False can also mean that the volume is already unmounted but the
// drive refused the step after it.
bool KernelSystemReaders::eject(const QString& mountPoint) const
{
    // Only a volume UDisks2 lists now is ejected, by its objects: the mount point is never used
    // as a path or a command.
    const auto drives = mountedDrives();
    const auto drive = std::find_if(drives.begin(), drives.end(),
                                    [&](const pellandrine::MountedDrive& d) { return d.mountPoint == mountPoint; });
    if (drive == drives.end())
        return false;
    // Unmounting waits for buffered writes to reach the drive, which takes a while on a slow stick.
    BoundedBusCalls bus(m_places.busAddress, QStringLiteral("org.freedesktop.UDisks2"), std::chrono::seconds(60));
    // One argument, an empty dictionary: these UDisks2 methods expect an options map even when
    // there are no options.
    const QVariantList noOptions{QVariantMap()};
    // The 45 seconds here and the 15 for the step after it add up to the 60 of the whole budget. A
    // failed unmount, for example of a volume in use, ends here, so a mounted drive is not sent
    // Eject or PowerOff.
    if (!bus.succeeds(drive->blockPath, QStringLiteral("org.freedesktop.UDisks2.Filesystem"), QStringLiteral("Unmount"),
                      noOptions, std::chrono::seconds(45)))
        return false;
    const QString driveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
    // Ejecting comes first for a drive that offers both, and its result is final: PowerOff is not
    // tried after a failed Eject.
    if (drive->ejectable)
        return bus.succeeds(drive->drivePath, driveInterface, QStringLiteral("Eject"), noOptions, std::chrono::seconds(15));
    if (drive->canPowerOff)
        return bus.succeeds(drive->drivePath, driveInterface, QStringLiteral("PowerOff"), noOptions, std::chrono::seconds(15));
    // A drive that can be neither ejected nor switched off is safe to unplug once unmounted.
    return true;
}

pellandrine::BluetoothReading KernelSystemReaders::bluetooth() const
{
    BoundedBusCalls bus(m_places.busAddress, QStringLiteral("org.bluez"), std::chrono::milliseconds(2000));
    // BlueZ keeps its object manager at the root path, so one call brings adapters and devices
    // together. Without an answer the reading is a default one.
    const auto objects = bus.managedObjects(QStringLiteral("/"));
    return objects ? pellandrine::BluetoothReading::fromObjects(*objects) : pellandrine::BluetoothReading{};
}

} // namespace quorvelle
