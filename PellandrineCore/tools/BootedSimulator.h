#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pellandrine {

// A running Android emulator, as the Android SDK's adb lists it.
struct BootedSimulator {
    // The virtual device's (AVD's) name where the emulator gives it, else the serial.
    QString name;
    // The serial adb knows the emulator by ("emulator-5554").
    QString runtime;

    friend bool operator==(const BootedSimulator&, const BootedSimulator&) = default;

    // The serials of the emulators that `adb devices` (or `adb devices -l`) lists as ready to use
    // ("device"), in adb's order. Phones on USB or over the network, emulators still starting
    // ("offline") or waiting for the user ("unauthorized"), the header and the lines adb writes
    // while it starts its server are left out; so is anything not written as adb writes a line.
    [[nodiscard]] static QStringList emulatorSerials(const QByteArray& output);
    // The AVD name that `adb -s <serial> emu avd name` answers: its first line, where the
    // emulator confirmed the answer with "OK" on the last; nothing for an error ("KO: ..."), an
    // empty answer, or a name with control characters or longer than a name can be.
    [[nodiscard]] static std::optional<QString> avdName(const QByteArray& output);
};

} // namespace pellandrine
