#pragma once

#include "BatteryHealthReading.h"
#include "BluetoothReading.h"
#include "PowerReading.h"
#include "ProcessUsage.h"
#include "VolumeInfo.h"
#include "WiFiReading.h"

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// What the battery-health, power, Bluetooth, Wi-Fi, volumes and top-apps tiles write and which
// colour they take, from their readings. Colours are named ("green", "orange", "gray", "white"…)
// and the view maps the names.
namespace DeviceTileTexts {

struct Stat {
    QString symbol;
    QString title;
    QString tint;
    QString value;
    // Empty for none.
    QString unit;
    QString caption;
    // Empty for no tooltip.
    QString help;

    friend bool operator==(const Stat&, const Stat&) = default;
};

// Nothing before the first reading.
[[nodiscard]] Stat batteryHealth(const std::optional<BatteryHealthReading>& reading, const QLocale& locale = QLocale());
[[nodiscard]] Stat power(const std::optional<PowerReading>& reading, const QLocale& locale = QLocale());

// Linux asks no permission for Bluetooth, but the tile keeps the three states it can be in.
enum class BluetoothAccess { notAsked, allowed, denied };
[[nodiscard]] Stat bluetooth(BluetoothAccess access, const std::optional<BluetoothReading>& reading);

struct WiFi {
    QString symbol;
    QString title;
    QString tint;
    int bars = 0;
    QString headline;
    QString caption;
    QString help;

    friend bool operator==(const WiFi&, const WiFi&) = default;
};
[[nodiscard]] WiFi wifi(const std::optional<WiFiReading>& reading, bool isUnavailable);

struct Volumes {
    QString title;
    QString headline;
    QString caption;
    // Every volume's name, one a line.
    QString help;

    friend bool operator==(const Volumes&, const Volumes&) = default;
};
// Nothing before the first reading.
[[nodiscard]] Volumes volumes(const std::optional<QList<VolumeInfo>>& volumes);

// "234%" for 2.345 cores: cut towards zero.
[[nodiscard]] QString coresPercent(double cores, const QLocale& locale = QLocale());
// The volume tile's level, from the output's volume 0…1: "20%". Rounded to the nearest whole
// percent, halves up, as the sound server's own tools print it: a volume set to 20 % is stored as
// 13107/65536 (a little under 0.2), which cut towards zero would read 19 %. Outside 0…1 is
// clamped; not a number reads 0 %.
[[nodiscard]] QString volumeLevel(double fraction, const QLocale& locale = QLocale());
// Each process's name, two spaces and its load, one a line, then a blank line and the click's hint.
[[nodiscard]] QString topAppsHelp(const std::optional<QList<ProcessUsage>>& top);

} // namespace DeviceTileTexts

} // namespace pellandrine
