#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace pellandrine {

// A running simulator device from the simulator tool's JSON list of booted devices.
struct BootedSimulator {
    QString name;
    // The short runtime name: "iOS 17.2" for an identifier ending in ".iOS-17-2".
    QString runtime;

    friend bool operator==(const BootedSimulator&, const BootedSimulator&) = default;

    // The devices in state "Booted", by runtime identifier in ascending order, then in listed
    // order. Output that does not decode (not JSON, "devices" missing, a device without "name" or
    // "state", a value of another kind) gives an empty list.
    [[nodiscard]] static QList<BootedSimulator> parse(const QByteArray& output);
};

} // namespace pellandrine
