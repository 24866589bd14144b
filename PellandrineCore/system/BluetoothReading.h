#pragma once

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

namespace pellandrine {

// Whether Bluetooth is on and which devices are connected.
struct BluetoothReading {
    Q_GADGET
    Q_PROPERTY(bool isOn MEMBER isOn)
    Q_PROPERTY(QStringList devices MEMBER devices)
public:
    bool isOn = false;
    // Names of the connected devices (a device without one by its address), in code-point order;
    // two devices of one name are both listed.
    QStringList devices;

    // Object path → interface → properties, as BlueZ's object manager lists them: on when any
    // "org.bluez.Adapter1" is Powered; devices are the "org.bluez.Device1" that are Connected.
    // Properties of the wrong type count as absent.
    using Objects = QMap<QString, QMap<QString, QVariantMap>>;
    [[nodiscard]] static BluetoothReading fromObjects(const Objects& objects);
    // Ascending by Unicode code point, with no locale rules; duplicates kept.
    [[nodiscard]] static QStringList sortedByCodePoint(QStringList names);

    friend bool operator==(const BluetoothReading&, const BluetoothReading&) = default;
};

} // namespace pellandrine
