/*
 * Condenses BlueZ's object tree into one on/off flag and a sorted list of connected device names.
 * fromObjects passes over the objects once, looking at each for an adapter and for a device, and
 * reads properties through two helpers that check the type first.
 */
#include "BluetoothReading.h"

#include <QtCore/QMetaType>

#include <algorithm>

namespace pellandrine {

namespace {

bool bluetoothReadingFlag(const QVariantMap& properties, const QString& key)
{
    // The type is compared because toBool would also convert, turning the text "true" into true. A
    // missing key yields an invalid variant, which fails the same test.
    const QVariant value = properties.value(key);
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

QString bluetoothReadingText(const QVariantMap& properties, const QString& key)
{
    const QVariant value = properties.value(key);
    return value.metaType() == QMetaType::fromType<QString>() ? value.toString() : QString();
}

} // namespace

BluetoothReading BluetoothReading::fromObjects(const Objects& objects)
{
    BluetoothReading reading;
    const QString adapter = QStringLiteral("org.bluez.Adapter1");
    const QString device = QStringLiteral("org.bluez.Device1");
    for (auto object = objects.begin(); object != objects.end(); ++object) {
        // The flag is only ever raised, so one powered adapter is enough whatever the others say.
        if (object->contains(adapter) && bluetoothReadingFlag(object->value(adapter), QStringLiteral("Powered")))
            reading.isOn = true;
        if (!object->contains(device))
            continue;
        const QVariantMap properties = object->value(device);
        if (!bluetoothReadingFlag(properties, QStringLiteral("Connected")))
            continue;
        QString name = bluetoothReadingText(properties, QStringLiteral("Name"));
        if (name.isEmpty())
            name = bluetoothReadingText(properties, QStringLiteral("Address"));
        // A connected device with neither name nor address is left out.
        if (!name.isEmpty())
            reading.devices.append(name);
    }
    reading.devices = sortedByCodePoint(reading.devices);
    return reading;
}

// U+1F4C1 begins with the unit D83D, so UTF-16 order would put it before U+FF21; compared as code
// points it comes after.
QStringList BluetoothReading::sortedByCodePoint(QStringList names)
{
    // UTF-16 order puts characters beyond U+FFFF before U+E000…U+FFFF; code points do not.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    return names;
}

} // namespace pellandrine
