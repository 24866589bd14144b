#pragma once

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// The charge of the machine's own battery, from the kernel's power-supply folder
// (/sys/class/power_supply).
struct BatteryLevel {
    // Charge now over full charge, in percent, cut towards zero; not clamped, so a worn battery's
    // figures can read above 100.
    int percent = 0;
    bool charging = false;

    // The first system battery in name order: type "Battery", not one of a device (a mouse or a
    // headset, scope "Device") and not marked absent, whose charge can be read from "capacity",
    // or from "energy_now" over "energy_full", or from "charge_now" over "charge_full" (a full
    // figure below 1 makes the supply unreadable). "status" "Charging" means charging. Nothing
    // when there is no such battery.
    [[nodiscard]] static std::optional<BatteryLevel> read(const QDir& powerSupply);

    friend bool operator==(const BatteryLevel&, const BatteryLevel&) = default;
};

// What the battery tile shows for a reading, or for none (a machine on its power adapter).
struct BatteryFace {
    QString symbol;
    QString title;
    QString value;
    double fraction = 0;
    // A system colour name: "red" at 20 % and below while not charging, "yellow" while charging,
    // "green" otherwise and without a battery.
    QString tint;

    [[nodiscard]] static BatteryFace of(const std::optional<BatteryLevel>& level, const QLocale& locale = QLocale());
};

} // namespace pellandrine
