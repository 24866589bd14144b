// Stand-ins for UPower, BlueZ, NetworkManager and UDisks2 on the bus given, for the end-to-end run
// of the device tiles: a laptop on battery at 20 %, Bluetooth on with two devices, Wi-Fi at −52 dBm
// and two external drives, the folders given. Unmount and Eject are written to the log, one a
// line; an ejected drive leaves the list.
// usage: e2e_device_services <bus address> <log file> <mount point>...
#include <QtCore/QByteArrayList>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>

#include <cstdio>

namespace {

using Interfaces = QMap<QString, QVariantMap>;

// One object answers for all four services. It tells calls apart by member name and object path
// and does not look at the interface, so a new member must not share its name and path with one
// handled here.
class DeviceServices final : public QDBusVirtualObject {
public:
    DeviceServices(QString logPath, const QStringList& mountPoints)
        : m_log(std::move(logPath))
    {
        const QString root = QStringLiteral("/org/freedesktop/UDisks2");
        int index = 0;
        for (const QString& point : mountPoints) {
            // Letters start at b and drive numbers at 0: the first mount point becomes sdb on
            // drive0, the second sdc on drive1. The block's Drive property below ties the two
            // together.
            const QString block = root + QStringLiteral("/block_devices/sd%1").arg(QChar('b' + index));
            const QString drive = root + QStringLiteral("/drives/drive%1").arg(index);
            m_drives[drive] = {{QStringLiteral("org.freedesktop.UDisks2.Drive"),
                                {{"Removable", true}, {"Ejectable", true}, {"CanPowerOff", true}}}};
            // MountPoints is a list of byte strings, each sent with its closing zero byte as
            // UDisks2 does. The label is the folder's last path component.
            m_drives[block] = {
                {QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
                 {{"MountPoints", QVariant::fromValue(QByteArrayList{QFile::encodeName(point) + '\0'})}}},
                {QStringLiteral("org.freedesktop.UDisks2.Block"),
                 {{"HintSystem", false}, {"IdLabel", QFileInfo(point).fileName()},
                  {"Drive", QVariant::fromValue(QDBusObjectPath(drive))}}}};
            ++index;
        }
    }

    [[nodiscard]] QString introspect(const QString&) const override { return {}; }

    // Returns true once a reply has been sent. On false, Qt answers the caller with a D-Bus error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        const QString path = message.path();
        const QString nm = QStringLiteral("/org/freedesktop/NetworkManager");
        if (member == QStringLiteral("EnumerateDevices")) {
            const QList<QDBusObjectPath> devices{QDBusObjectPath(QStringLiteral("/org/freedesktop/UPower/devices/line_power_AC")),
                                                 QDBusObjectPath(QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT0"))};
            return connection.send(message.createReply(QVariant::fromValue(devices)));
        }
        if (member == QStringLiteral("GetAll") && path.endsWith(QStringLiteral("line_power_AC")))
            return connection.send(message.createReply(QVariant::fromValue(QVariantMap{{"Type", 1u}, {"Online", false}})));
        if (member == QStringLiteral("GetAll") && path.endsWith(QStringLiteral("battery_BAT0"))) {
            // D-Bus values are typed, so the suffixes and the cast matter: 1u and 2u go out as
            // unsigned integers and TimeToEmpty as a 64-bit one. Its 3900 seconds are 1 h 5 min.
            const QVariantMap battery{{"Type", 2u},          {"PowerSupply", true},
                                      {"IsPresent", true},   {"State", 2u},
                                      {"Percentage", 20.0},  {"TimeToEmpty", qlonglong(3900)},
                                      {"Capacity", 91.2},    {"ChargeCycles", 246}};
            return connection.send(message.createReply(QVariant::fromValue(battery)));
        }
        if (member == QStringLiteral("GetDevices")) {
            const QList<QDBusObjectPath> devices{QDBusObjectPath(nm + QStringLiteral("/Devices/2"))};
            return connection.send(message.createReply(QVariant::fromValue(devices)));
        }
        // Get carries an interface name and a property name; only the second is used.
        if (member == QStringLiteral("Get") && message.arguments().size() == 2) {
            const QString name = message.arguments().at(1).toString();
            // Keyed by object path, a space and the property name. Strength goes through fromValue
            // to stay a single byte, and the Ssid is bytes, not text.
            const QHash<QString, QVariant> properties{
                {nm + QStringLiteral("/Devices/2 DeviceType"), 2u},
                {nm + QStringLiteral(" WirelessEnabled"), true},
                {nm + QStringLiteral("/Devices/2 Interface"), QStringLiteral("wlstandin0")},
                {nm + QStringLiteral("/Devices/2 Bitrate"), 866'000u},
                {nm + QStringLiteral("/Devices/2 ActiveAccessPoint"),
                 QVariant::fromValue(QDBusObjectPath(nm + QStringLiteral("/AccessPoint/7")))},
                {nm + QStringLiteral("/AccessPoint/7 Ssid"), QByteArray("Home")},
                {nm + QStringLiteral("/AccessPoint/7 Strength"), QVariant::fromValue(uchar(80))},
            };
            const QString key = path + QLatin1Char(' ') + name;
            // The error names the key asked for, which shows what to add to the table when a
            // client reads another property.
            if (!properties.contains(key))
                return connection.send(message.createErrorReply(QDBusError::UnknownProperty, key));
            // Get returns a variant, hence the QDBusVariant around the value.
            return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(key)))));
        }
        if (member == QStringLiteral("GetManagedObjects")) {
            QMap<QString, Interfaces> objects;
            // BlueZ has its object manager at the root path, UDisks2 at its own, so the path alone
            // tells which list is wanted.
            if (path == QStringLiteral("/")) {
                objects = {{"/org/bluez/hci0", {{"org.bluez.Adapter1", {{"Powered", true}}}}},
                           {"/org/bluez/hci0/dev_1", {{"org.bluez.Device1", {{"Connected", true}, {"Name", "Keyboard"}}}}},
                           {"/org/bluez/hci0/dev_2", {{"org.bluez.Device1", {{"Connected", true}, {"Name", "Headphones"}}}}}};
            } else {
                objects = m_drives;
            }
            // Written out by hand because the reply's keys must be object paths; sending the QMap
            // itself would make them plain strings.
            QDBusArgument reply;
            reply.beginMap(QMetaType::fromType<QDBusObjectPath>(), QMetaType::fromType<Interfaces>());
            for (auto object = objects.begin(); object != objects.end(); ++object) {
                reply.beginMapEntry();
                reply << QDBusObjectPath(object.key()) << object.value();
                reply.endMapEntry();
            }
            reply.endMap();
            return connection.send(message.createReply(QVariant::fromValue(reply)));
        }
        // All three calls are logged as path and member, such as
        // "/org/freedesktop/UDisks2/block_devices/sdb Unmount", and all three are answered with
        // success.
        if (member == QStringLiteral("Unmount") || member == QStringLiteral("Eject") || member == QStringLiteral("PowerOff")) {
            QFile log(m_log);
            if (log.open(QIODevice::Append))
                log.write((path + QLatin1Char(' ') + member + QLatin1Char('\n')).toUtf8());
            // Unmount and PowerOff change nothing in the list. An ejected drive is missing from
            // the next GetManagedObjects reply; no signal announces it.
            if (member == QStringLiteral("Eject")) {
                // The drive and its file system leave the list.
                for (auto object = m_drives.begin(); object != m_drives.end();) {
                    // A drive matches by its own key, a block by its Drive property. For a drive
                    // entry that lookup gives an empty path, so ejecting drive0 removes drive0 and
                    // sdb and leaves the others.
                    const bool gone = object.key() == path
                        || object->value(QStringLiteral("org.freedesktop.UDisks2.Block")).value(QStringLiteral("Drive"))
                               .value<QDBusObjectPath>().path() == path;
                    // erase() returns the entry after the removed one; advancing the old iterator
                    // would be invalid.
                    object = gone ? m_drives.erase(object) : std::next(object);
                }
            }
            return connection.send(message.createReply());
        }
        return false;
    }

private:
    QString m_log;
    // Drives and blocks together, by object path, in the shape GetManagedObjects sends. Filled by
    // the constructor, shortened by Eject.
    QMap<QString, Interfaces> m_drives;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The program's name, bus address and log file are required; without mount points the drive
    // list is empty.
    if (arguments.size() < 3) {
        std::fputs("usage: e2e_device_services <bus address> <log file> <mount point>...\n", stderr);
        return 2;
    }
    // Qt can only marshal these types inside a variant or a reply once they are registered, so
    // this comes before any call can arrive.
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<QByteArrayList>();
    // "standin" is only Qt's name for this connection within the process, not a name on the bus.
    QDBusConnection bus = QDBusConnection::connectToBus(arguments.at(1), QStringLiteral("standin"));
    DeviceServices services(arguments.at(2), arguments.mid(3));
    // SubPath routes calls for every path below "/" to the one object. It is registered before the
    // service names are claimed, so a client that sees a name also finds the object.
    if (!bus.isConnected() || !bus.registerVirtualObject(QStringLiteral("/"), &services, QDBusConnection::SubPath))
        return 1;
    // A name that cannot be claimed, for instance because the bus already has an owner for it,
    // ends the program with 1.
    for (const char* name : {"org.freedesktop.UPower", "org.bluez", "org.freedesktop.NetworkManager", "org.freedesktop.UDisks2"}) {
        if (!bus.registerService(QString::fromLatin1(name)))
            return 1;
    }
    // Printed only once all names are held, so whoever waits for this line can start its client.
    // The flush is needed because output to a pipe is buffered.
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
