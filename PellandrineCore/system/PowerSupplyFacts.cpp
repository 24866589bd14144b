/*
 * Derives battery health and power state from property maps in UPower's form, which readSysfs can
 * also build from the kernel's files. firstBattery and onLinePower reduce the list of devices to
 * what health and power take as arguments. The typed getters stand between maps and readings: a
 * missing or mistyped property becomes an empty optional, so each reading has to say what an
 * unknown value means for it.
 */
#include "PowerSupplyFacts.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMetaType>

#include <cmath>
#include <limits>

namespace pellandrine::PowerSupplyFacts {

namespace {

// Listing the numeric types keeps out texts and flags, which QVariant would readily convert. All
// numbers come back as double, so callers compare with one type whatever integer width the map
// holds.
std::optional<double> powerSupplyNumber(const Device& device, const char* key)
{
    const QVariant value = device.value(QString::fromLatin1(key));
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        const double number = value.toDouble();
        return std::isfinite(number) ? std::optional(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> powerSupplyFlag(const Device& device, const char* key)
{
    const QVariant value = device.value(QString::fromLatin1(key));
    if (value.metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return value.toBool();
}

// 7300 seconds give 121 minutes. Anything from 1 to 59 seconds gives 0, which is still an estimate
// and not the empty result. The upper bound also keeps the cast within int.
std::optional<int> powerSupplyMinutes(const Device& device, const char* key)
{
    const auto seconds = powerSupplyNumber(device, key);
    // Anything beyond a year is a driver's nonsense, not an estimate.
    if (!seconds || *seconds <= 0 || *seconds > 366.0 * 24 * 3600)
        return std::nullopt;
    return int(*seconds / 60);
}

// Empty only when the file cannot be opened; an empty file gives an empty array. Trimming removes
// the newline that ends a sysfs value, without which the comparisons in readSysfs would fail.
std::optional<QByteArray> powerSupplyFile(const QDir& dir, const char* name)
{
    QFile file(dir.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(256).trimmed();
}

std::optional<qlonglong> powerSupplyInteger(const QDir& dir, const char* name)
{
    const auto text = powerSupplyFile(dir, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qlonglong number = text->toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

std::optional<Device> firstBattery(const QList<Device>& devices)
{
    for (const Device& device : devices) {
        // An empty optional equals no value, so a device without a usable Type is passed over.
        if (powerSupplyNumber(device, "Type") != double(batteryType))
            continue;
        if (powerSupplyFlag(device, "PowerSupply") != true)
            continue;
        // The two flags treat a missing value differently: without PowerSupply the device was
        // dropped above, but without IsPresent it stays, as only an explicit false rules it out.
        if (powerSupplyFlag(device, "IsPresent") == false)
            continue;
        return device;
    }
    return std::nullopt;
}

bool onLinePower(const QList<Device>& devices)
{
    for (const Device& device : devices) {
        if (powerSupplyNumber(device, "Type") == double(linePowerType) && powerSupplyFlag(device, "Online") == true)
            return true;
    }
    return false;
}

BatteryHealthReading health(const std::optional<Device>& battery)
{
    if (!battery)
        return {};
    std::optional<int> maximum;
    const auto capacity = powerSupplyNumber(*battery, "Capacity");
    // A Capacity below 1 counts as unknown and leads to the energy ratio instead. Otherwise 87.6
    // becomes 88, and 103 is held at 100.
    if (capacity && *capacity >= 1) {
        maximum = int(std::min(std::round(*capacity), 100.0));
    } else {
        const auto full = powerSupplyNumber(*battery, "EnergyFull");
        const auto design = powerSupplyNumber(*battery, "EnergyFullDesign");
        // Both must be positive, which also guards the division: 41000 of 50000 gives 82. A ratio
        // that rounds to 0 leaves the maximum empty.
        if (full && design && *design > 0 && *full > 0) {
            const double percent = std::round(*full * 100 / *design);
            if (percent >= 1)
                maximum = int(std::min(percent, 100.0));
        }
    }
    BatteryHealth health;
    health.maximumCapacity = maximum;
    const auto cycles = powerSupplyNumber(*battery, "ChargeCycles");
    // The range is checked while the number is still a double, because casting one that does not
    // fit an int is undefined.
    health.cycleCount = cycles && *cycles > 0 && *cycles < std::numeric_limits<int>::max() ? int(*cycles) : 0;
    health.condition = BatteryHealth::conditionFor(maximum, std::nullopt, std::nullopt, false);
    return BatteryHealthReading{health};
}

PowerReading power(const std::optional<Device>& battery, bool onLinePower)
{
    PowerReading reading;
    reading.isOnAdapter = onLinePower || !battery;
    if (!battery)
        return reading;
    const auto state = powerSupplyNumber(*battery, "State");
    // An unknown state equals neither constant, so both flags stay false.
    reading.isCharging = state == double(chargingState);
    reading.isCharged = state == double(fullyChargedState);
    const auto percentage = powerSupplyNumber(*battery, "Percentage");
    // The fraction is dropped, not rounded, so 99.9 shows as 99 and 100 appears only when it is
    // reached.
    if (percentage && *percentage >= 0 && *percentage <= 100)
        reading.percent = int(*percentage);
    reading.minutesToEmpty = powerSupplyMinutes(*battery, "TimeToEmpty");
    reading.minutesToFull = powerSupplyMinutes(*battery, "TimeToFull");
    return reading;
}

QList<Device> readSysfs(const QString& powerSupplyRoot)
{
    QList<Device> devices;
    const QDir root(powerSupplyRoot);
    // Sorting by name keeps firstBattery's choice steady between reads: BAT0 comes before BAT1.
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names.mid(0, 64)) {
        const QDir dir(root.filePath(name));
        const QByteArray type = powerSupplyFile(dir, "type").value_or(QByteArray());
        Device device;
        if (type == "Battery") {
            device.insert(QStringLiteral("Type"), batteryType);
        } else if (type == "Mains" || type.startsWith("USB")) {
            // The prefix takes in the kernel's variants such as "USB_C" and "USB_PD".
            device.insert(QStringLiteral("Type"), linePowerType);
        } else {
            continue;
        }
        // A mouse's or headset's battery has the scope Device; it powers nothing of the machine.
        device.insert(QStringLiteral("PowerSupply"), powerSupplyFile(dir, "scope").value_or(QByteArray()) != "Device");
        // IsPresent and Online are set only if their files hold a number. Without them a battery
        // still counts as present, but a line supply does not count as online.
        if (const auto present = powerSupplyInteger(dir, "present"))
            device.insert(QStringLiteral("IsPresent"), *present != 0);
        if (const auto online = powerSupplyInteger(dir, "online"))
            device.insert(QStringLiteral("Online"), *online != 0);
        const QByteArray status = powerSupplyFile(dir, "status").value_or(QByteArray());
        // The states other than charging and full only need to differ from those two constants,
        // since power asks for nothing else.
        const uint state = status == "Charging" ? chargingState
                         : status == "Discharging" ? 2u
                         : status == "Full" ? fullyChargedState
                         : status == "Not charging" ? 5u
                                                    : 0u;
        device.insert(QStringLiteral("State"), state);
        // The kernel's capacity is the present charge, hence Percentage. No Capacity is set here,
        // so health works from the two energy values for these devices.
        if (const auto capacity = powerSupplyInteger(dir, "capacity"))
            device.insert(QStringLiteral("Percentage"), double(*capacity));
        // Energy (µWh) or charge (µAh): only their ratio is used.
        auto full = powerSupplyInteger(dir, "energy_full");
        auto design = powerSupplyInteger(dir, "energy_full_design");
        // Both values are replaced even if just one is missing: a full energy over a design charge
        // would divide unlike units.
        if (!full || !design) {
            full = powerSupplyInteger(dir, "charge_full");
            design = powerSupplyInteger(dir, "charge_full_design");
        }
        if (full && design) {
            device.insert(QStringLiteral("EnergyFull"), double(*full));
            device.insert(QStringLiteral("EnergyFullDesign"), double(*design));
        }
        if (const auto cycles = powerSupplyInteger(dir, "cycle_count"))
            device.insert(QStringLiteral("ChargeCycles"), *cycles);
        if (const auto seconds = powerSupplyInteger(dir, "time_to_empty_now"))
            device.insert(QStringLiteral("TimeToEmpty"), *seconds);
        if (const auto seconds = powerSupplyInteger(dir, "time_to_full_now"))
            device.insert(QStringLiteral("TimeToFull"), *seconds);
        devices.append(device);
    }
    return devices;
}

} // namespace pellandrine::PowerSupplyFacts
