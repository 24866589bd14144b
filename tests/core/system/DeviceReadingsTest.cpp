/*
 * Checks two stages: raw property maps from system services or kernel files become typed readings,
 * and readings become the short texts that tiles show. The first stage must be strict, as a
 * property of the wrong type counts as absent instead of being converted. The second stage depends
 * on the difference between no reading yet and a reading that found nothing, which give different
 * texts. Most tests are tables of input and expected output, so a new rule usually means a new
 * row.
 */
#include <PellandrineCore/system/BluetoothReading.h>
#include <PellandrineCore/system/DeviceTileTexts.h>
#include <PellandrineCore/system/DisplayInfo.h>
#include <PellandrineCore/system/MountedDrive.h>
#include <PellandrineCore/system/PowerSupplyFacts.h>
#include <PellandrineCore/system/VolumeInfo.h>

#include <QtCore/QByteArrayList>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;

// Named after the file, so its helpers meet no others in a unity batch.
namespace device_readings_test {

using Device = PowerSupplyFacts::Device;

// Builds a present battery that powers the machine and lays the extra properties over it.
// Inserting under an existing key replaces the value, so a test can pass IsPresent as false to get
// a removed battery.
Device battery(QVariantMap extra)
{
    Device device{{"Type", 2u}, {"PowerSupply", true}, {"IsPresent", true}};
    for (auto entry = extra.begin(); entry != extra.end(); ++entry)
        device.insert(entry.key(), entry.value());
    return device;
}

TEST(PowerSupplyFacts, TheFirstBatteryThatPowersTheMachine)
{
    // Three devices that must be passed over stand before the right one: one that doesn't power
    // the machine, one that isn't present, and one whose type is the text "2" instead of an
    // unsigned number. The second good battery shows that the search stops at the first match.
    const Device mouse{{"Type", 2u}, {"PowerSupply", false}, {"Percentage", 10.0}};
    const Device removed = battery({{"IsPresent", false}, {"Percentage", 20.0}});
    const Device wrongType{{"Type", QStringLiteral("2")}, {"PowerSupply", true}};
    const Device internal = battery({{"Percentage", 57.9}});
    const Device second = battery({{"Percentage", 99.0}});
    EXPECT_EQ(PowerSupplyFacts::firstBattery({mouse, removed, wrongType, internal, second}), internal);
    EXPECT_EQ(PowerSupplyFacts::firstBattery({mouse, removed, wrongType}), std::nullopt);

    // An integer 1 for Online would convert to true, but it must not count as a connected adapter.
    // A battery in the list has no say in the answer either, and one adapter that is online is
    // enough, whatever stands before it.
    const Device adapterOff{{"Type", 1u}, {"Online", false}};
    const Device adapterOn{{"Type", 1u}, {"Online", true}};
    const Device adapterWrong{{"Type", 1u}, {"Online", 1}};
    EXPECT_FALSE(PowerSupplyFacts::onLinePower({adapterOff, adapterWrong, internal}));
    EXPECT_TRUE(PowerSupplyFacts::onLinePower({adapterOff, adapterOn}));
}

TEST(PowerSupplyFacts, HealthFromCapacityOrEnergy)
{
    struct Case {
        QVariantMap properties;
        std::optional<int> capacity;
        int cycles;
        BatteryHealth::Condition condition;
    };
    using C = BatteryHealth::Condition;
    // The condition follows the rounded figure: 79.5 becomes 80 and is normal, while 79.4 becomes
    // 79 and asks for service. Without a usable capacity the share is worked out from the
    // energies, 43.82 / 45 = 0.9738, so 97. A capacity of 0 counts as unknown, and 50 / 45 would
    // be 111, so it is capped at 100. A design energy of 0 can't be divided by, which leaves the
    // capacity empty and the condition normal.
    const Case cases[] = {
        {{{"Capacity", 97.4}, {"ChargeCycles", 246}}, 97, 246, C::normal},
        // Rounded halves away from zero, capped at 100.
        {{{"Capacity", 79.5}}, 80, 0, C::normal},
        {{{"Capacity", 79.4}}, 79, 0, C::serviceRecommended},
        {{{"Capacity", 104.0}}, 100, 0, C::normal},
        // No capacity: the energies; unknown cycles (−1) are 0.
        {{{"EnergyFull", 43.82}, {"EnergyFullDesign", 45.0}, {"ChargeCycles", -1}}, 97, 0, C::normal},
        {{{"Capacity", 0.0}, {"EnergyFull", 50.0}, {"EnergyFullDesign", 45.0}}, 100, 0, C::normal},
        {{{"EnergyFull", 40.0}, {"EnergyFullDesign", 0.0}}, std::nullopt, 0, C::normal},
        // Wrong types count as absent.
        {{{"Capacity", QStringLiteral("97")}, {"ChargeCycles", QStringLiteral("12")}}, std::nullopt, 0, C::normal},
    };
    for (const Case& c : cases) {
        const auto reading = PowerSupplyFacts::health(battery(c.properties));
        // A battery without usable figures still has a health, just with an empty capacity. The
        // assertion also guards the dereferences below.
        ASSERT_TRUE(reading.health) << c.properties.keys().join(',').toStdString();
        EXPECT_EQ(reading.health->maximumCapacity, c.capacity) << c.properties.keys().join(',').toStdString();
        EXPECT_EQ(reading.health->cycleCount, c.cycles);
        EXPECT_EQ(reading.health->condition, c.condition);
    }
    // Without a battery the reading itself is empty, which the tile texts show as "No battery".
    EXPECT_EQ(PowerSupplyFacts::health(std::nullopt), BatteryHealthReading{});
}

TEST(PowerSupplyFacts, PowerFromStateChargeAndEstimates)
{
    struct Case {
        QVariantMap properties;
        bool onLine;
        // The fields are, in order, the adapter's watts, on external power, charging, fully
        // charged, the percentage, the minutes left and the minutes until full.
        PowerReading expected;
    };
    // Estimates arrive in seconds and leave in whole minutes: 12'300 / 60 = 205 and 3'900 / 60 =
    // 65. An estimate of 0 means unknown, so the first row has no time until full. Whether the
    // machine is on external power comes from the separate argument, while charging and fully
    // charged come from the battery's state.
    const Case cases[] = {
        // Discharging, 57.9 % cut to 57, 3:25 left.
        {{{"State", 2u}, {"Percentage", 57.9}, {"TimeToEmpty", qlonglong(12'300)}, {"TimeToFull", qlonglong(0)}},
         false, {std::nullopt, false, false, false, 57, 205, std::nullopt}},
        {{{"State", 1u}, {"Percentage", 80.0}, {"TimeToFull", qlonglong(3'900)}}, true,
         {std::nullopt, true, true, false, 80, std::nullopt, 65}},
        {{{"State", 4u}, {"Percentage", 100.0}}, true, {std::nullopt, true, false, true, 100, std::nullopt, std::nullopt}},
        // Out of range, negative and wrong-typed figures are not reported.
        {{{"State", 2u}, {"Percentage", 150.0}, {"TimeToEmpty", qlonglong(-1)}}, false,
         {std::nullopt, false, false, false, std::nullopt, std::nullopt, std::nullopt}},
        {{{"State", QStringLiteral("charging")}, {"Percentage", QStringLiteral("50")}}, false, PowerReading{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PowerSupplyFacts::power(battery(c.properties), c.onLine), c.expected)
            << c.properties.keys().join(',').toStdString();
    // No battery: the machine can only run from the mains.
    EXPECT_EQ(PowerSupplyFacts::power(std::nullopt, false), (PowerReading{std::nullopt, true, false, false, std::nullopt, std::nullopt, std::nullopt}));
}

// Writes a small copy of the kernel's power supply tree, one folder for each supply and one file
// for each attribute, and sends it through the same functions as the service's devices. This holds
// only while readSysfs translates names, types and units into the form those functions expect.
TEST(PowerSupplyFacts, KernelSuppliesReadAsUPowerDevices)
{
    QTemporaryDir root;
    // ASSERT_TRUE leaves the enclosing function with a plain return, so this lambda has to keep
    // returning void.
    const auto write = [&](const QString& supply, const QMap<QString, QByteArray>& files) {
        QDir().mkpath(root.filePath(supply));
        for (auto file = files.begin(); file != files.end(); ++file) {
            QFile out(root.filePath(supply + QLatin1Char('/') + file.key()));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // Kernel attribute files end in a newline, so the reader must cope with it before
            // comparing words or parsing numbers. The file is closed when out goes out of scope,
            // which puts the text on disk before readSysfs runs.
            out.write(file.value() + "\n");
        }
    };
    write("AC", {{"type", "Mains"}, {"online", "1"}});
    // The kernel's capacity is the present charge, not the battery's health. So 81 must come out
    // as the percentage, and the health must come from the full charges: 4382000 / 4500000 =
    // 0.9738, so 97.
    write("BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "81"}, {"charge_full", "4382000"},
                   {"charge_full_design", "4500000"}, {"cycle_count", "12"}, {"present", "1"}});
    // The scope marks this as the battery of an attached device, so it must not be taken for the
    // machine's own.
    write("hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}});
    write("ucsi-source-psy-1", {{"type", "USB"}, {"online", "0"}});

    const auto devices = PowerSupplyFacts::readSysfs(root.path());
    // All four supplies are kept, also the attached device and the idle USB source. Choosing among
    // them is left to firstBattery and onLinePower.
    ASSERT_EQ(devices.size(), 4);
    const auto first = PowerSupplyFacts::firstBattery(devices);
    ASSERT_TRUE(first);
    EXPECT_EQ(PowerSupplyFacts::health(first).health, (BatteryHealth{12, 97, BatteryHealth::Condition::normal}));
    // The AC folder alone makes the second field true, since the USB source is offline. No time
    // estimates were written, so both stay empty.
    EXPECT_EQ(PowerSupplyFacts::power(first, PowerSupplyFacts::onLinePower(devices)),
              (PowerReading{std::nullopt, true, true, false, 81, std::nullopt, std::nullopt}));
    // A folder that doesn't exist gives an empty list, the same as a machine without supplies.
    EXPECT_TRUE(PowerSupplyFacts::readSysfs(root.filePath("missing")).isEmpty());
}

TEST(BluetoothReading, ConnectedDevicesInCodePointOrder)
{
    using Objects = BluetoothReading::Objects;
    const QString device = QStringLiteral("org.bluez.Device1");
    const QString adapter = QStringLiteral("org.bluez.Adapter1");
    // Adapters and devices arrive in one collection of object paths, told apart by the interface
    // name under each path. The adapter decides whether Bluetooth is on, and the devices supply
    // the names.
    const Objects objects{
        {"/org/bluez/hci0", {{adapter, {{"Powered", true}}}}},
        {"/org/bluez/hci0/dev_1", {{device, {{"Connected", true}, {"Name", "beta"}}}}},
        {"/org/bluez/hci0/dev_2", {{device, {{"Connected", true}, {"Name", "Alpha"}}}}},
        {"/org/bluez/hci0/dev_3", {{device, {{"Connected", true}, {"Name", "alpha"}}}}},
        {"/org/bluez/hci0/dev_4", {{device, {{"Connected", true}, {"Name", "beta"}}}}},
        // No name: its address; neither: left out; not connected or wrongly typed: left out.
        {"/org/bluez/hci0/dev_5", {{device, {{"Connected", true}, {"Address", "00:1A:7D:DA:71:13"}}}}},
        {"/org/bluez/hci0/dev_6", {{device, {{"Connected", true}}}}},
        {"/org/bluez/hci0/dev_7", {{device, {{"Connected", false}, {"Name", "Speaker"}}}}},
        {"/org/bluez/hci0/dev_8", {{device, {{"Connected", 1}, {"Name", "Mouse"}}}}},
        {"/org/bluez/hci0/dev_9", {{device, {{"Connected", true}, {"Name", 42}}}}},
        // Beyond U+FFFF sorts after U+FFxx by code point (UTF-16 would put it first).
        {"/org/bluez/hci0/dev_a", {{device, {{"Connected", true}, {"Name", QString::fromUcs4(U"\U0001F3A7")}}}}},
        {"/org/bluez/hci0/dev_b", {{device, {{"Connected", true}, {"Name", QString::fromUcs4(U"\uFF21")}}}}},
    };
    const auto reading = BluetoothReading::fromObjects(objects);
    EXPECT_TRUE(reading.isOn);
    // The address starts with a digit and so sorts before the letters, and capitals come before
    // small letters. Two devices with the same name both stay, as the list is also the count of
    // connected devices. In UTF-16 the last name starts with the unit D83C, which is less than
    // FF21, so a plain QString comparison would swap the last two.
    EXPECT_EQ(reading.devices, (QStringList{"00:1A:7D:DA:71:13", "Alpha", "alpha", "beta", "beta",
                                            QString::fromUcs4(U"\uFF21"), QString::fromUcs4(U"\U0001F3A7")}));

    EXPECT_FALSE(BluetoothReading::fromObjects({{"/org/bluez/hci0", {{adapter, {{"Powered", false}}}}}}).isOn);
    // QVariant would convert the text "yes" to true, so the type has to be checked before the
    // value is read.
    EXPECT_FALSE(BluetoothReading::fromObjects({{"/org/bluez/hci0", {{adapter, {{"Powered", "yes"}}}}}}).isOn);
    EXPECT_EQ(BluetoothReading::fromObjects({}), BluetoothReading{});
}

TEST(MountedDrive, RemovableOrEjectableNonSystemFileSystemsWithAMountPoint)
{
    const QString fs = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
    const QString block = QStringLiteral("org.freedesktop.UDisks2.Block");
    const QString drive = QStringLiteral("org.freedesktop.UDisks2.Drive");
    // The service sends mount points as byte arrays that end in a zero byte. The expected paths
    // below have none, so it must be cut off; otherwise paths and the names taken from them would
    // carry an invisible extra character.
    const auto points = [](const char* path) { return QVariant::fromValue(QByteArrayList{QByteArray(path) + '\0'}); };
    // A file system is joined to its drive through the path in the block's Drive property, so
    // drives and blocks have to be in the same collection. Removable, Ejectable and CanPowerOff
    // belong to the drive; the label and the system hint belong to the block.
    const MountedDrive::Objects objects{
        {"/drives/stick", {{drive, {{"Removable", true}, {"Ejectable", false}, {"CanPowerOff", true}}}}},
        {"/drives/dvd", {{drive, {{"Removable", true}, {"Ejectable", true}}}}},
        {"/drives/nvme", {{drive, {{"Removable", false}, {"Ejectable", false}}}}},
        {"/block/sdb1", {{fs, {{"MountPoints", points("/media/me/STICK")}}},
                         {block, {{"HintSystem", false}, {"Drive", "/drives/stick"}, {"IdLabel", "STICK"}}}}},
        {"/block/sr0", {{fs, {{"MountPoints", points("/media/me/Holiday 2024")}}},
                        {block, {{"HintSystem", false}, {"Drive", "/drives/dvd"}, {"IdLabel", ""}}}}},
        // The internal disk, a system hint, no mount point, an unknown drive, wrong types.
        {"/block/nvme0n1p2", {{fs, {{"MountPoints", points("/home")}}},
                              {block, {{"HintSystem", false}, {"Drive", "/drives/nvme"}}}}},
        {"/block/sdb2", {{fs, {{"MountPoints", points("/media/me/EFI")}}},
                         {block, {{"HintSystem", true}, {"Drive", "/drives/stick"}}}}},
        {"/block/sdb3", {{fs, {{"MountPoints", QVariant::fromValue(QByteArrayList{})}}},
                         {block, {{"HintSystem", false}, {"Drive", "/drives/stick"}}}}},
        {"/block/sdc1", {{fs, {{"MountPoints", points("/media/me/X")}}},
                         {block, {{"HintSystem", false}, {"Drive", "/drives/gone"}}}}},
        {"/block/sdd1", {{fs, {{"MountPoints", QStringLiteral("/media/me/Y")}}},
                         {block, {{"HintSystem", false}, {"Drive", "/drives/stick"}}}}},
        {"/block/sde1", {{fs, {{"MountPoints", points("/media/me/Z")}}}, {block, {{"Drive", "/drives/stick"}}}}},
    };
    // The empty label of the disc is replaced by the last part of its mount path, "Holiday 2024".
    // Its drive says nothing about CanPowerOff, which then reads as false. The last block, sde1,
    // has no HintSystem at all and is expected to be left out, not treated as if the hint were
    // false.
    EXPECT_EQ(MountedDrive::fromObjects(objects),
              (QList<MountedDrive>{
                  {"/media/me/STICK", "STICK", "/block/sdb1", "/drives/stick", false, true},
                  {"/media/me/Holiday 2024", "Holiday 2024", "/block/sr0", "/drives/dvd", true, false},
              }));
}

TEST(VolumeInfo, SortedAsAFileManagerListsThem)
{
    // Compared as plain text, "Disk 10" would come before "disk 2", because 1 is less than 2. The
    // two backups differ in case alone, so they count as equal and show whether the sort is
    // stable.
    const QList<VolumeInfo> volumes{{"/media/a", "Disk 10", 0, 0}, {"/media/b", "disk 2", 0, 0},
                                    {"/media/c", "Backup", 0, 0}, {"/media/d", "backup", 0, 0}};
    QStringList order;
    for (const auto& volume : VolumeInfo::sortedByName(volumes))
        order.append(volume.url);
    // Case-insensitive with the digit runs by value; the two Backups keep their order.
    EXPECT_EQ(order, (QStringList{"/media/c", "/media/d", "/media/b", "/media/a"}));
}

TEST(DeviceTileTexts, BatteryHealthStates)
{
    // Gathers the five texts that change with the state into a tuple, so that one comparison
    // covers them. The symbol is left out and checked once at the end of the test.
    const auto stat = [](std::optional<BatteryHealthReading> reading) {
        auto s = DeviceTileTexts::batteryHealth(reading);
        return std::tuple(s.title, s.tint, s.value, s.unit, s.caption);
    };
    using C = BatteryHealth::Condition;
    // No reading at all means that the answer is still awaited, whereas the empty reading in the
    // next check means that there is no battery. The caption here is a single space, not an empty
    // string, and the comparison tells them apart.
    EXPECT_EQ(stat(std::nullopt), std::tuple(QString("Battery Health"), QString("green"), QString("Checking…"), QString(), QString(" ")));
    EXPECT_EQ(stat(BatteryHealthReading{}), std::tuple(QString("Battery Health"), QString("gray"), QString("No battery"), QString(),
                                                         QString("This computer runs on power")));
    // The first number is the cycle count and the second the capacity left, so swapping them would
    // show up in both value and caption.
    EXPECT_EQ(stat(BatteryHealthReading{BatteryHealth{246, 91, C::normal}}),
              std::tuple(QString("Battery · Normal"), QString("green"), QString("91%"), QString("max capacity"), QString("246 cycles")));
    EXPECT_EQ(stat(BatteryHealthReading{BatteryHealth{900, 79, C::serviceRecommended}}),
              std::tuple(QString("Service recommended"), QString("orange"), QString("79%"), QString("max capacity"),
                         QString("900 cycles")));
    // An unknown capacity shows a dash instead of a made-up number; index 2 of the tuple is the
    // value.
    EXPECT_EQ(std::get<2>(stat(BatteryHealthReading{BatteryHealth{0, std::nullopt, C::normal}})), "—");
    EXPECT_EQ(DeviceTileTexts::batteryHealth(std::nullopt).symbol, "bolt.heart.fill");
}

TEST(DeviceTileTexts, PowerStates)
{
    struct Case {
        std::optional<PowerReading> reading;
        const char* symbol;
        const char* title;
        const char* tint;
        const char* value;
        const char* unit;
        const char* caption;
    };
    // On battery the tint turns red at 20 percent, so 20 and 21 sit on either side of the limit.
    // Times are written as hours and minutes: 65 minutes become 1:05. The last row is the reading
    // that PowerSupplyFacts::power gives for a machine without a battery: on external power, with
    // no percentage, which the caption words as "No battery".
    const Case cases[] = {
        {std::nullopt, "powerplug.fill", "Power", "green", "Checking…", "", " "},
        {PowerReading{std::nullopt, false, false, false, 20, 65, std::nullopt}, "battery.75percent", "On battery", "red", "20", "%", "1:05 left"},
        {PowerReading{std::nullopt, false, false, false, 21, 65, std::nullopt}, "battery.75percent", "On battery", "white", "21", "%", "1:05 left"},
        {PowerReading{std::nullopt, false, false, false, std::nullopt, std::nullopt, std::nullopt}, "battery.75percent", "On battery", "white", "—", "%", "Calculating…"},
        // Linux gives no adapter's rating: "AC power".
        {PowerReading{std::nullopt, true, false, true, 100, std::nullopt, std::nullopt}, "powerplug.fill", "Power adapter", "green", "AC", "power", "Fully charged · 100%"},
        {PowerReading{96, true, false, true, 100, std::nullopt, std::nullopt}, "powerplug.fill", "Power adapter", "green", "96", "W", "Fully charged · 100%"},
        {PowerReading{std::nullopt, true, true, false, 80, std::nullopt, 65}, "bolt.fill", "Charging", "yellow", "AC", "power", "Full in 1:05 · 80%"},
        {PowerReading{std::nullopt, true, false, false, std::nullopt, std::nullopt, std::nullopt}, "powerplug.fill", "Power adapter", "green", "AC", "power", "No battery"},
    };
    for (const Case& c : cases) {
        const auto s = DeviceTileTexts::power(c.reading);
        EXPECT_EQ(std::tuple(s.symbol, s.title, s.tint, s.value, s.unit, s.caption),
                  std::tuple(QString(c.symbol), QString(c.title), QString(c.tint), QString(c.value), QString(c.unit),
                             QString(c.caption)));
    }
}

TEST(DeviceTileTexts, BluetoothStates)
{
    using A = DeviceTileTexts::BluetoothAccess;
    struct Case {
        A access;
        std::optional<BluetoothReading> reading;
        const char* tint;
        const char* value;
        const char* unit;
        const char* caption;
        const char* help;
    };
    // Access is looked at before the reading: when it is denied the tile says so even though a
    // reading exists, while the help text still names the device. With access, a missing reading
    // means still checking, and an empty list means on but with nothing connected. Names are
    // joined by commas in the caption and by line breaks in the help.
    const Case cases[] = {
        {A::notAsked, std::nullopt, "blue", "Show devices", "", "Click to allow", "Connected Bluetooth devices"},
        {A::denied, BluetoothReading{true, {"Mouse"}}, "gray", "No access", "", "Click to open Settings", "Mouse"},
        {A::allowed, std::nullopt, "blue", "Checking…", "", " ", "Connected Bluetooth devices"},
        {A::allowed, BluetoothReading{true, {"Keyboard", "Mouse"}}, "blue", "2", "connected", "Keyboard, Mouse", "Keyboard\nMouse"},
        {A::allowed, BluetoothReading{true, {}}, "blue", "0", "connected", "No device connected", ""},
        {A::allowed, BluetoothReading{false, {}}, "gray", "Off", "", "Click for Bluetooth settings", ""},
    };
    for (const Case& c : cases) {
        const auto s = DeviceTileTexts::bluetooth(c.access, c.reading);
        EXPECT_EQ(std::tuple(s.tint, s.value, s.unit, s.caption, s.help),
                  std::tuple(QString(c.tint), QString(c.value), QString(c.unit), QString(c.caption), QString(c.help)))
            << c.value;
        EXPECT_EQ(s.title, "Bluetooth");
    }
}

TEST(DeviceTileTexts, WiFiStates)
{
    struct Case {
        std::optional<WiFiReading> reading;
        bool unavailable;
        const char* symbol;
        const char* title;
        const char* tint;
        int bars;
        const char* headline;
        const char* caption;
    };
    // The reading holds the on flag, signal, noise, network name and link rate. The noise is
    // subtracted from the signal, so -55 and -92 give 37 dB; a noise of 0 gives 0 dB and not -60.
    // The step from four bars to three lies between -55 and -56. A signal of 0 means not
    // connected, while a missing name with a real signal still reads "Connected". Without a
    // reading, the flag decides between no Wi-Fi and still checking.
    const Case cases[] = {
        {WiFiReading{true, -55, -92, QString("Home"), 866.7}, false, "wifi", "Wi-Fi · Excellent", "green", 4, "Home", "-55 dBm · SNR 37 dB"},
        {WiFiReading{true, -56, -92, QString("Home"), 300}, false, "wifi", "Wi-Fi · Good", "green", 3, "Home", "-56 dBm · SNR 36 dB"},
        {WiFiReading{true, -86, -92, QString("Cafe"), 6}, false, "wifi", "Wi-Fi · Very weak", "red", 0, "Cafe", "-86 dBm · SNR 6 dB"},
        {WiFiReading{true, -60, 0, std::nullopt, 54}, false, "wifi", "Wi-Fi · Good", "green", 3, "Connected", "-60 dBm · SNR 0 dB"},
        {WiFiReading{true, 0, 0, std::nullopt, 0}, false, "wifi.slash", "Wi-Fi", "gray", 0, "Not connected", " "},
        {WiFiReading{}, false, "wifi.slash", "Wi-Fi", "gray", 0, "Off", "Wi-Fi is turned off"},
        {std::nullopt, true, "wifi", "Wi-Fi", "gray", 0, "No Wi-Fi", "This computer has no Wi-Fi"},
        {std::nullopt, false, "wifi", "Wi-Fi", "gray", 0, "Checking…", " "},
    };
    for (const Case& c : cases) {
        const auto w = DeviceTileTexts::wifi(c.reading, c.unavailable);
        EXPECT_EQ(std::tuple(w.symbol, w.title, w.tint, w.bars, w.headline, w.caption),
                  std::tuple(QString(c.symbol), QString(c.title), QString(c.tint), c.bars, QString(c.headline),
                             QString(c.caption)))
            << c.headline;
    }
    // The link rate is cut to whole megabits, so 866.7 reads 866, and it stands on the last line
    // of the help.
    EXPECT_TRUE(DeviceTileTexts::wifi(WiFiReading{true, -55, -92, QString("Home"), 866.7}, false).help.endsWith("\nLink rate 866 Mb/s"));
    EXPECT_FALSE(DeviceTileTexts::wifi(std::nullopt, false).help.contains("Link rate"));
}

TEST(DeviceTileTexts, VolumesAndTopApps)
{
    // Waiting for the list and an empty list differ in the headline alone; the caption is the
    // same.
    EXPECT_EQ(DeviceTileTexts::volumes(std::nullopt),
              (DeviceTileTexts::Volumes{"Volumes", "Checking…", "Connect a drive to see it here", ""}));
    EXPECT_EQ(DeviceTileTexts::volumes(QList<VolumeInfo>{}),
              (DeviceTileTexts::Volumes{"Volumes", "No external drives", "Connect a drive to see it here", ""}));
    // The two sizes are the free space and the total, in bytes, and are written in decimal units.
    const QList<VolumeInfo> one{{"/media/me/T7", "Samsung T7", 412'500'000'000, 1'000'000'000'000}};
    const auto single = DeviceTileTexts::volumes(one);
    EXPECT_EQ(single.title, "Volumes");
    EXPECT_EQ(single.headline, "Samsung T7");
    EXPECT_EQ(single.caption, "412.5 GB free of 1 TB");
    // The title carries a count when there is more than one volume. The headline is the first
    // volume in the order given, and the help lists them in that same order.
    const QList<VolumeInfo> two{{"/media/a", "archive", 0, 0}, {"/media/b", "Backup", 0, 0}};
    const auto both = DeviceTileTexts::volumes(two);
    EXPECT_EQ(both.title, "Volumes · 2");
    EXPECT_EQ(both.headline, "archive");
    EXPECT_EQ(both.help, "archive\nBackup");

    // One full core is 100%, so a process that uses several goes beyond that. The result is 234
    // and not 235, so the half is not rounded up here, unlike in volumeLevel.
    EXPECT_EQ(DeviceTileTexts::coresPercent(2.345), "234%");
    EXPECT_EQ(DeviceTileTexts::coresPercent(1.5), "150%");
    EXPECT_EQ(DeviceTileTexts::topAppsHelp(std::nullopt), "Click for System Monitor");
    EXPECT_EQ(DeviceTileTexts::topAppsHelp(QList<ProcessUsage>{}), "Click for System Monitor");
    // The name and its share are two spaces apart, and a blank line separates the list from the
    // hint. Without processes the hint stands alone, with no blank line before it.
    EXPECT_EQ(DeviceTileTexts::topAppsHelp(QList<ProcessUsage>{{1, "firefox", 0.45}, {2, "kworker", 0.12}}),
              "firefox  45%\nkworker  12%\n\nClick for System Monitor");
}

// The sound server keeps volumes in 65536ths; its command-line tool sets "N%" as N x 65536 / 100 cut
// towards zero and prints a volume v as (100 v + 32768) / 65536 in whole numbers. The tile reads
// what the tool prints, for every volume the server can hold.
TEST(DeviceTileTexts, VolumeLevelReadsAsTheSoundServerPrintsIt)
{
    constexpr qint64 norm = 65536;
    // The integer division cuts as the tool does: 33% is stored as 21626, a little under 33, and
    // must still read 33%. A tile that cut instead of rounding would show 32%.
    for (qint64 set = 0; set <= 100; ++set)
        EXPECT_EQ(DeviceTileTexts::volumeLevel(double(set * norm / 100) / norm), QString::number(set) + "%")
            << "set to " << set << "%";
    // Dividing by 65536, a power of two, is exact in a double, so the fraction carries the raw
    // volume without loss and the two sides can be compared for equality. ASSERT stops at the
    // first mismatch instead of reporting thousands.
    for (qint64 raw = 0; raw <= norm; ++raw)
        ASSERT_EQ(DeviceTileTexts::volumeLevel(double(raw) / norm), QString::number((raw * 100 + norm / 2) / norm) + "%")
            << raw << "/65536";
    const struct {
        double fraction;
        const char* text;
    } edges[] = {
        {8192.0 / norm, "13%"}, // 12.5 exactly: halves go up
        {327.0 / norm, "0%"},
        {328.0 / norm, "1%"},
        {1.5, "100%"}, // amplified past full
        {-0.1, "0%"},
        {std::numeric_limits<double>::quiet_NaN(), "0%"},
        {std::numeric_limits<double>::infinity(), "100%"},
    };
    for (const auto& edge : edges)
        EXPECT_EQ(DeviceTileTexts::volumeLevel(edge.fraction), edge.text) << edge.fraction;
}

TEST(DisplayInfo, Texts)
{
    // The sizes are points first and pixels second, followed by the refresh rate, the scale and
    // the number of displays.
    DisplayInfo info{"DELL U2720Q", 1512, 982, 3024, 1964, 120, 2, 1};
    EXPECT_EQ(info.title(), "DELL U2720Q");
    EXPECT_EQ(info.pointSize(), "1512 × 982");
    EXPECT_EQ(info.scaleText(), "@2x");
    EXPECT_EQ(info.caption(), "120 Hz · 3024 × 1964 pixels");
    // The title counts the displays beyond the one it names, so two displays read "+1", and a
    // single one gets no suffix.
    info.count = 2;
    EXPECT_EQ(info.title(), "DELL U2720Q · +1");
}

} // namespace device_readings_test
