#include "support/PrivateSessionBus.h"

#include "platform/linux/KernelSystemReaders.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QByteArrayList>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVirtualObject>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;

// Named after the file, so its helpers meet no others in a unity batch.
namespace device_services_bus_test {

using Interfaces = QMap<QString, QVariantMap>;

// Stand-ins for UPower, BlueZ and UDisks2 on one connection: their objects and properties come
// from tables, the calls they take are recorded, and a switch makes every call go unanswered.
class FakeDeviceServices final : public QDBusVirtualObject {
public:
    // UPower: device path → properties.
    QMap<QString, QVariantMap> powerDevices;
    // Object managers: path of the manager → object path → interfaces.
    QMap<QString, QMap<QString, Interfaces>> managed;
    // "path member" of every call that is not a read.
    QStringList calls;
    // Entries have the same "path member" form as calls. A call listed here is recorded and then
    // answered with a DeviceBusy error.
    QSet<QString> failing;
    bool silent = false;

    [[nodiscard]] QString introspect(const QString&) const override { return {}; }

    // Serves the tables first. Whatever they do not cover, including a read of a path they do not
    // know, is recorded and gets an empty reply or the busy error. The called service name is not
    // looked at, so the three services are told apart by object path and member alone.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (silent) {
            // Marking the reply as delayed and returning true makes QtDBus send nothing, neither a
            // reply nor an unknown-method error, so the caller is left to its own timeout.
            message.setDelayedReply(true);
            return true;
        }
        const QString member = message.member();
        if (member == QStringLiteral("EnumerateDevices")) {
            QList<QDBusObjectPath> paths;
            for (const QString& path : powerDevices.keys())
                paths.append(QDBusObjectPath(path));
            return connection.send(message.createReply(QVariant::fromValue(paths)));
        }
        if (member == QStringLiteral("GetAll") && powerDevices.contains(message.path()))
            return connection.send(message.createReply(QVariant::fromValue(powerDevices.value(message.path()))));
        if (member == QStringLiteral("GetManagedObjects") && managed.contains(message.path())) {
            // Built by hand because the table has strings as keys while the reply must be a map
            // keyed by object path. Naming both types in beginMap() gives even an empty table the
            // right signature.
            QDBusArgument objects;
            objects.beginMap(QMetaType::fromType<QDBusObjectPath>(), QMetaType::fromType<Interfaces>());
            const auto& table = managed[message.path()];
            for (auto object = table.begin(); object != table.end(); ++object) {
                objects.beginMapEntry();
                objects << QDBusObjectPath(object.key()) << object.value();
                objects.endMapEntry();
            }
            objects.endMap();
            return connection.send(message.createReply(QVariant::fromValue(objects)));
        }
        const QString call = message.path() + QLatin1Char(' ') + member;
        // Recorded before the failure check, so a refused Unmount still shows up in calls.
        calls.append(call);
        if (failing.contains(call))
            return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy"),
                                                            QStringLiteral("Target is busy")));
        return connection.send(message.createReply());
    }
};

class DeviceServicesBusTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both types travel inside D-Bus messages, and QtDBus can only marshal container types
        // such as these once they are registered.
        qDBusRegisterMetaType<Interfaces>();
        qDBusRegisterMetaType<QByteArrayList>();
        if (!testing_support::PrivateSessionBus::available())
            GTEST_SKIP() << "dbus-daemon is not installed";
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
        service = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("fake-devices")));
        ASSERT_TRUE(service->isConnected());
        // SubPath routes calls for every path below "/" to the fake, so one registration serves
        // all three names. It comes before the names are claimed, so that no caller finds a name
        // with no object behind it.
        ASSERT_TRUE(service->registerVirtualObject(QStringLiteral("/"), &fake, QDBusConnection::SubPath));
        for (const char* name : {"org.freedesktop.UPower", "org.bluez", "org.freedesktop.UDisks2"})
            ASSERT_TRUE(service->registerService(QString::fromLatin1(name)));
        // These are real directories, so the mount points used for volumes have actual sizes to
        // report. The sys directory stays empty unless a test fills it.
        QDir().mkpath(dir.filePath(QStringLiteral("sys")));
        QDir().mkpath(dir.filePath(QStringLiteral("media/T7")));
        QDir().mkpath(dir.filePath(QStringLiteral("media/stick 2")));
    }
    // googletest also calls this when SetUp() failed or skipped, so stop() can be reached on a bus
    // that was never started.
    void TearDown() override { bus.stop(); }

    // Runs on a thread of its own, as the samplers do, while this thread answers as the services.
    template <typename Read>
    auto read(Read&& reading)
    {
        KernelSystemReaders::Places places;
        places.sys = dir.filePath(QStringLiteral("sys"));
        places.busAddress = bus.address();
        // The readers object is a temporary that is gone when the call returns, so a reading must
        // hand back values and not references into it.
        auto future = QtConcurrent::run([places, reading] { return reading(KernelSystemReaders(places)); });
        // This wait runs the event loop, which the fake needs in order to answer. Calling result()
        // straight away would block this thread while the reader waits for a reply from it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20'000));
        return future.result();
    }

    QVariant mountPoints(const QString& path) const
    {
        // UDisks2 gives mount points as byte strings with a closing NUL, not as text. The tests
        // expect paths without it, so the reader has to remove it.
        return QVariant::fromValue(QByteArrayList{QFile::encodeName(dir.filePath(path)) + '\0'});
    }

    void addDrives()
    {
        const QString fs = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
        const QString block = QStringLiteral("org.freedesktop.UDisks2.Block");
        const QString drive = QStringLiteral("org.freedesktop.UDisks2.Drive");
        const QString root = QStringLiteral("/org/freedesktop/UDisks2");
        const auto path = [](const char* p) { return QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(p))); };
        // There is one drive for each outcome: T7 can be ejected, the stick can only be powered
        // off, and the ssd holds a system volume. Mount point and label sit on the block device,
        // which leads to its drive through the Drive path, so the two paths must stay in step.
        fake.managed[root] = {
            {root + "/drives/T7", {{drive, {{"Removable", false}, {"Ejectable", true}}}}},
            {root + "/drives/stick", {{drive, {{"Removable", true}, {"Ejectable", false}, {"CanPowerOff", true}}}}},
            {root + "/drives/ssd", {{drive, {{"Removable", false}, {"Ejectable", false}}}}},
            {root + "/block_devices/sdb1",
             {{fs, {{"MountPoints", mountPoints("media/T7")}}},
              {block, {{"HintSystem", false}, {"IdLabel", "Samsung T7"}, {"Drive", path("/org/freedesktop/UDisks2/drives/T7")}}}}},
            {root + "/block_devices/sdc1",
             {{fs, {{"MountPoints", mountPoints("media/stick 2")}}},
              {block, {{"HintSystem", false}, {"IdLabel", ""}, {"Drive", path("/org/freedesktop/UDisks2/drives/stick")}}}}},
            {root + "/block_devices/nvme0n1p2",
             {{fs, {{"MountPoints", mountPoints("sys")}}},
              {block, {{"HintSystem", true}, {"Drive", path("/org/freedesktop/UDisks2/drives/ssd")}}}}},
        };
    }

    QTemporaryDir dir;
    testing_support::PrivateSessionBus bus;
    FakeDeviceServices fake;
    // Declared after fake, which is registered on it by pointer, so this connection object is
    // destroyed first.
    std::unique_ptr<QDBusConnection> service;
};

TEST_F(DeviceServicesBusTest, BatteryAndPowerFromUPower)
{
    // The mouse reports a charge as well, but its PowerSupply is false, so its 30 % must not turn
    // up in the reading.
    fake.powerDevices = {
        {"/org/freedesktop/UPower/devices/line_power_AC", {{"Type", 1u}, {"Online", false}}},
        {"/org/freedesktop/UPower/devices/mouse_hid", {{"Type", 5u}, {"PowerSupply", false}, {"Percentage", 30.0}}},
        {"/org/freedesktop/UPower/devices/battery_BAT0",
         {{"Type", 2u}, {"PowerSupply", true}, {"IsPresent", true}, {"State", 2u}, {"Percentage", 20.6},
          {"TimeToEmpty", qlonglong(3900)}, {"TimeToFull", qlonglong(0)}, {"Capacity", 87.6}, {"ChargeCycles", 412}}},
    };
    const auto health = read([](const KernelSystemReaders& r) { return r.batteryHealth(); });
    ASSERT_TRUE(health && health->health);
    // The capacity is rounded, from 87.6 to 88.
    EXPECT_EQ(*health->health, (pellandrine::BatteryHealth{412, 88, pellandrine::BatteryHealth::Condition::normal}));
    // The charge is cut and not rounded, from 20.6 to 20, and 3900 seconds become 65 minutes.
    EXPECT_EQ(read([](const KernelSystemReaders& r) { return r.power(); }),
              (pellandrine::PowerReading{std::nullopt, false, false, false, 20, 65, std::nullopt}));

    // Bad figures from the service: a charge of 150 %, an estimate of −1, a state of the wrong type.
    fake.powerDevices["/org/freedesktop/UPower/devices/line_power_AC"] = {{"Type", 1u}, {"Online", true}};
    fake.powerDevices["/org/freedesktop/UPower/devices/battery_BAT0"]
        = {{"Type", 2u}, {"PowerSupply", true}, {"State", QStringLiteral("1")}, {"Percentage", 150.0},
           {"TimeToEmpty", qlonglong(-1)}};
    // Figures out of range are dropped rather than clamped: 150 % and −1 both come back as
    // nullopt, while the changed Online value still turns the second field to true.
    EXPECT_EQ(read([](const KernelSystemReaders& r) { return r.power(); }), (pellandrine::PowerReading{std::nullopt, true, false, false, std::nullopt, std::nullopt, std::nullopt}));
}

TEST_F(DeviceServicesBusTest, WithoutUPowerTheKernelsSuppliesAreRead)
{
    // Only the name is given up; the fake stays registered. To a caller on the bus that is the
    // same as UPower not running.
    service->unregisterService(QStringLiteral("org.freedesktop.UPower"));
    const QString battery = dir.filePath(QStringLiteral("sys/class/power_supply/BAT0"));
    QDir().mkpath(battery);
    for (const auto& [name, text] : {std::pair("type", "Battery"), std::pair("status", "Full"), std::pair("capacity", "100"),
                                      std::pair("energy_full", "40000000"), std::pair("energy_full_design", "50000000")}) {
        QFile file(battery + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const auto health = read([](const KernelSystemReaders& r) { return r.batteryHealth(); });
    ASSERT_TRUE(health && health->health);
    // The kernel gives no percentage for health, so it is worked out from the two energy figures:
    // 40000000 of 50000000 is 80 %.
    EXPECT_EQ(health->health->maximumCapacity, 80);
    const auto power = read([](const KernelSystemReaders& r) { return r.power(); });
    EXPECT_TRUE(power.isCharged);
    EXPECT_EQ(power.percent, 100);
}

TEST_F(DeviceServicesBusTest, BluetoothFromBlueZsObjects)
{
    const QString adapter = QStringLiteral("org.bluez.Adapter1");
    const QString device = QStringLiteral("org.bluez.Device1");
    fake.managed["/"] = {
        {"/org/bluez/hci0", {{adapter, {{"Powered", true}}}}},
        {"/org/bluez/hci0/dev_1", {{device, {{"Connected", true}, {"Name", "Mouse"}, {"Address", "AA"}}}}},
        {"/org/bluez/hci0/dev_2", {{device, {{"Connected", true}, {"Address", "00:1A:7D:DA:71:13"}}}}},
        // Neither name nor address, and a name of the wrong type.
        {"/org/bluez/hci0/dev_3", {{device, {{"Connected", true}}}}},
        {"/org/bluez/hci0/dev_4", {{device, {{"Connected", true}, {"Name", 7}}}}},
        {"/org/bluez/hci0/dev_5", {{device, {{"Connected", false}, {"Name", "Speaker"}}}}},
    };
    // dev_2 has no name, so its address stands in. The result is sorted by text and not by object
    // path, which puts that address before the "Mouse" of dev_1. The disconnected speaker is left
    // out.
    EXPECT_EQ(read([](const KernelSystemReaders& r) { return r.bluetooth(); }),
              (pellandrine::BluetoothReading{true, {"00:1A:7D:DA:71:13", "Mouse"}}));

    service->unregisterService(QStringLiteral("org.bluez"));
    // An absent BlueZ gives the default reading, the same as one that does not answer.
    EXPECT_EQ(read([](const KernelSystemReaders& r) { return r.bluetooth(); }), pellandrine::BluetoothReading{});
}

TEST_F(DeviceServicesBusTest, VolumesAndTheirEjectGoThroughUDisks)
{
    addDrives();
    const auto volumes = read([](const KernelSystemReaders& r) { return r.volumes(); });
    // The volume on nvme0n1p2 is left out because its HintSystem is true. The stick has an empty
    // IdLabel, so its name is taken from the last part of its mount point, "stick 2".
    ASSERT_EQ(volumes.size(), 2);
    EXPECT_EQ(volumes[0].name, "Samsung T7");
    EXPECT_EQ(volumes[0].url, dir.filePath("media/T7"));
    EXPECT_EQ(volumes[1].name, "stick 2");
    EXPECT_GT(volumes[0].totalBytes, 0);
    EXPECT_GT(volumes[0].freeBytes, 0);

    const QString root = QStringLiteral("/org/freedesktop/UDisks2");
    const QString t7 = dir.filePath("media/T7");
    EXPECT_TRUE(read([t7](const KernelSystemReaders& r) { return r.eject(t7); }));
    // Unmount goes to the block device and has to come before Eject, which goes to the drive
    // behind it.
    EXPECT_EQ(fake.calls, (QStringList{root + "/block_devices/sdb1 Unmount", root + "/drives/T7 Eject"}));

    // Not ejectable: powered off instead.
    fake.calls.clear();
    const QString stick = dir.filePath("media/stick 2");
    EXPECT_TRUE(read([stick](const KernelSystemReaders& r) { return r.eject(stick); }));
    // The fallback depends on two properties of the drive: Ejectable is false and CanPowerOff is
    // true.
    EXPECT_EQ(fake.calls, (QStringList{root + "/block_devices/sdc1 Unmount", root + "/drives/stick PowerOff"}));

    // Busy: nothing more is tried; a mount point UDisks2 does not list is never touched.
    fake.calls.clear();
    fake.failing.insert(root + "/block_devices/sdb1 Unmount");
    EXPECT_FALSE(read([t7](const KernelSystemReaders& r) { return r.eject(t7); }));
    EXPECT_EQ(fake.calls, QStringList{root + "/block_devices/sdb1 Unmount"});
    fake.calls.clear();
    // The sys directory does appear in the table, but on the block device with HintSystem set,
    // which volumes() leaves out too. The refusal comes before a request is sent, as the empty
    // calls list shows.
    EXPECT_FALSE(read([this](const KernelSystemReaders& r) { return r.eject(dir.filePath("sys")); }));
    EXPECT_FALSE(read([](const KernelSystemReaders& r) { return r.eject(QStringLiteral("/; rm -rf ~")); }));
    EXPECT_TRUE(fake.calls.isEmpty());
}

TEST_F(DeviceServicesBusTest, ServicesThatNeverAnswerHoldNothingUp)
{
    addDrives();
    fake.silent = true;
    // One timer spans all three reads, which run one after the other, so the limit of 15 seconds
    // holds for their sum. The 20 seconds in read() apply to each read alone and would let far
    // slower ones pass.
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(read([](const KernelSystemReaders& r) { return r.volumes(); }).isEmpty());
    EXPECT_EQ(read([](const KernelSystemReaders& r) { return r.bluetooth(); }), pellandrine::BluetoothReading{});
    // UPower does not answer: the kernel's (empty) supplies stand in.
    EXPECT_EQ(read([](const KernelSystemReaders& r) { return r.batteryHealth(); }), pellandrine::BatteryHealthReading{});
    // Each read gives up within its budget; generous, as the machine may be loaded.
    EXPECT_LT(timer.elapsed(), 15'000);
}

} // namespace device_services_bus_test
