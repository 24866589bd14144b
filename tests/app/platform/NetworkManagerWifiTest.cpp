#include "support/PrivateSessionBus.h"

#include "platform/linux/KernelSystemReaders.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;

// Named after the file, so its helpers meet no others in a unity batch.
namespace network_manager_wifi_test {

// A stand-in NetworkManager: one Ethernet and one Wi-Fi device, properties from a table, and a
// switch that makes it take every call and never answer.
class FakeNetworkManager final : public QDBusVirtualObject {
public:
    // The key is the object path, a space and the property name, such as
    // "/org/freedesktop/NetworkManager WirelessEnabled". The interface named in the call is not
    // looked at.
    QHash<QString, QVariant> properties;
    bool silent = false;

    [[nodiscard]] QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (silent) {
            // Taken, never answered: the caller waits for its time-out.
            message.setDelayedReply(true);
            // True claims the call as handled. With false QtDBus would send an error reply, and
            // the caller would not have to wait.
            return true;
        }
        if (message.member() == QStringLiteral("GetDevices")) {
            const QList<QDBusObjectPath> devices{QDBusObjectPath(QStringLiteral("/org/freedesktop/NetworkManager/Devices/1")),
                                                 QDBusObjectPath(QStringLiteral("/org/freedesktop/NetworkManager/Devices/2"))};
            return connection.send(message.createReply(QVariant::fromValue(devices)));
        }
        if (message.member() == QStringLiteral("Get") && message.arguments().size() == 2) {
            // The arguments of Get are the interface and then the property, hence the second one.
            const QString key = message.path() + QLatin1Char(' ') + message.arguments().at(1).toString();
            if (!properties.contains(key))
                return connection.send(message.createErrorReply(QDBusError::UnknownProperty, key));
            // Get is declared to return a variant, so the value is wrapped; sent bare it would
            // arrive with another signature.
            return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(key)))));
        }
        return false;
    }
};

class NetworkManagerWifiTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure here leaves out the test's body, but TearDown still runs.
        if (!testing_support::PrivateSessionBus::available())
            GTEST_SKIP() << "dbus-daemon is not installed";
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
        service = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("fake-nm")));
        ASSERT_TRUE(service->isConnected());
        // SubPath sends calls for the paths below this one to the same object, so the devices and
        // the access point need no objects of their own.
        ASSERT_TRUE(service->registerVirtualObject(QStringLiteral("/org/freedesktop/NetworkManager"), &manager,
                                                   QDBusConnection::SubPath));
        ASSERT_TRUE(service->registerService(QStringLiteral("org.freedesktop.NetworkManager")));

        const QString nm = QStringLiteral("/org/freedesktop/NetworkManager");
        const QString wifi = nm + QStringLiteral("/Devices/2");
        const QString point = nm + QStringLiteral("/AccessPoint/7");
        // The C++ type of each value decides its D-Bus type: 866'000u goes out as an unsigned
        // 32-bit number, the uchar as a byte. Device type 1 is Ethernet and 2 is Wi-Fi, and
        // Bitrate is in kbit/s.
        manager.properties = {
            {nm + QStringLiteral("/Devices/1 DeviceType"), 1u},
            {wifi + QStringLiteral(" DeviceType"), 2u},
            {nm + QStringLiteral(" WirelessEnabled"), true},
            {wifi + QStringLiteral(" Interface"), QStringLiteral("wlp3s0")},
            {wifi + QStringLiteral(" Bitrate"), 866'000u},
            {wifi + QStringLiteral(" ActiveAccessPoint"), QVariant::fromValue(QDBusObjectPath(point))},
            {point + QStringLiteral(" Ssid"), QByteArray("Home")},
            {point + QStringLiteral(" Strength"), QVariant::fromValue(uchar(75))},
        };
    }
    void TearDown() override
    {
        // There is no service when SetUp skipped the test or failed before connecting.
        if (service)
            service->unregisterService(QStringLiteral("org.freedesktop.NetworkManager"));
        bus.stop();
    }

    // Reads on a thread of its own, as the sampler does, while this thread answers as the service.
    std::optional<pellandrine::WiFiReading> read(const QString& procNetWireless = {})
    {
        KernelSystemReaders::Places places;
        places.proc = dir.filePath(QStringLiteral("proc"));
        places.busAddress = bus.address();
        // Without text no file is written, but one written by an earlier read() of the same test
        // stays in place.
        if (!procNetWireless.isEmpty()) {
            QDir().mkpath(dir.filePath(QStringLiteral("proc/net")));
            QFile file(dir.filePath(QStringLiteral("proc/net/wireless")));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(procNetWireless.toUtf8());
        }
        // The places are copied into the task, and the reader is made, used and destroyed on the
        // worker thread.
        auto future = QtConcurrent::run([places] { return KernelSystemReaders(places).wifi(); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10'000));
        return future.result();
    }

    QTemporaryDir dir;
    testing_support::PrivateSessionBus bus;
    FakeNetworkManager manager;
    std::unique_ptr<QDBusConnection> service;
};

TEST_F(NetworkManagerWifiTest, TheWifiDeviceWithSignalFromTheKernelOrFromStrength)
{
    // No /proc/net/wireless line: the strength mapped back, and no noise (so no ratio).
    auto reading = read();
    ASSERT_TRUE(reading);
    // A strength of 75 becomes -55 dBm, the noise stays 0, and 866,000 kbit/s become 866.
    EXPECT_EQ(*reading, (pellandrine::WiFiReading{true, -55, 0, QStringLiteral("Home"), 866}));

    // The line is found by the interface name wlp3s0, after two header lines. Its level of -61 is
    // preferred to the -55 that the strength would give.
    reading = read(QStringLiteral("Inter-| sta-|\n face | tus |\nwlp3s0: 0000   54.  -61.  -92.  0 0 0 0 0 0\n"));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->rssi, -61);
    EXPECT_EQ(reading->noise, -92);
}

TEST_F(NetworkManagerWifiTest, OffDisconnectedAndNoWifiDevice)
{
    manager.properties.insert(QStringLiteral("/org/freedesktop/NetworkManager WirelessEnabled"), false);
    // The device exists but the radio is off, so there is a reading, with its fields at their
    // defaults.
    EXPECT_EQ(read(), pellandrine::WiFiReading{});

    manager.properties.insert(QStringLiteral("/org/freedesktop/NetworkManager WirelessEnabled"), true);
    // The path "/" is how NetworkManager says that there is no access point. The radio still
    // counts as on and the bit rate is still read, but there is no signal and no name.
    manager.properties.insert(QStringLiteral("/org/freedesktop/NetworkManager/Devices/2 ActiveAccessPoint"),
                              QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))));
    EXPECT_EQ(read(), (pellandrine::WiFiReading{true, 0, 0, std::nullopt, 866}));

    // With both devices of type Ethernet there is nothing to read, which is no value rather than
    // an empty reading.
    manager.properties.insert(QStringLiteral("/org/freedesktop/NetworkManager/Devices/2 DeviceType"), 1u);
    EXPECT_EQ(read(), std::nullopt);
}

TEST_F(NetworkManagerWifiTest, ASilentNetworkManagerHoldsTheReadingBriefly)
{
    manager.silent = true;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(read(), std::nullopt);
    // The limit covers the whole reading, not one call, and lies well below the 25 seconds that
    // D-Bus calls commonly wait by default.
    EXPECT_LT(timer.elapsed(), 4000);
}

} // namespace network_manager_wifi_test
