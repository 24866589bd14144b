/*
 * Builds the texts, symbol names and colour names of the device tiles from optional readings, and
 * keeps no state between calls. In the battery, power, Bluetooth, Wi-Fi and volumes tiles a
 * missing reading shows as "Checking…", apart from a reading that says the device is absent or
 * off. Doubles are bounded before they become integers, since converting NaN or an out-of-range
 * value is undefined.
 */
#include "DeviceTileTexts.h"

#include "ByteCount.h"
#include "CountText.h"
#include "PercentText.h"
#include "PowerText.h"
#include "WiFiSignal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellandrine::DeviceTileTexts {

namespace {

const QString deviceTileChecking = QStringLiteral("Checking…");

} // namespace

Stat batteryHealth(const std::optional<BatteryHealthReading>& reading, const QLocale& locale)
{
    const QString symbol = QStringLiteral("bolt.heart.fill");
    const QString help = QStringLiteral("Maximum capacity is the charge the battery holds now, compared with when it "
                                        "was new. Service is recommended below 80%.");
    // The optional is nested: an empty outer one means nothing has been read yet, an empty
    // `health` inside it means the machine was read and has no battery.
    if (!reading)
        return {symbol, QStringLiteral("Battery Health"), QStringLiteral("green"), deviceTileChecking, {},
                QStringLiteral(" "), help};
    if (!reading->health)
        return {symbol, QStringLiteral("Battery Health"), QStringLiteral("gray"), QStringLiteral("No battery"), {},
                QStringLiteral("This computer runs on power"), help};
    const BatteryHealth& health = *reading->health;
    const bool normal = health.condition == BatteryHealth::Condition::normal;
    const QString capacity = health.maximumCapacity ? percentText(*health.maximumCapacity, locale)
                                                    : QStringLiteral("—");
    // The condition alone picks title and colour; the capacity figure plays no part, so 75% with a
    // normal condition stays green.
    return {symbol,
            normal ? QStringLiteral("Battery · Normal") : QStringLiteral("Service recommended"),
            normal ? QStringLiteral("green") : QStringLiteral("orange"),
            capacity,
            QStringLiteral("max capacity"),
            countText(health.cycleCount, u"cycle", u"cycles"),
            help};
}

Stat power(const std::optional<PowerReading>& reading, const QLocale& locale)
{
    if (!reading)
        return {QStringLiteral("powerplug.fill"), QStringLiteral("Power"), QStringLiteral("green"), deviceTileChecking,
                {}, QStringLiteral(" "), {}};
    const QString status = PowerText::status(reading->minutesToEmpty, reading->minutesToFull, reading->isCharging,
                                             reading->isOnAdapter, reading->isCharged);
    // Charging is tested first, so a low battery that is filling is yellow, not red. On battery,
    // 20% is red and 21% white; an unknown percentage is white too.
    QString tint;
    if (reading->isCharging)
        tint = QStringLiteral("yellow");
    else if (!reading->isOnAdapter)
        tint = reading->percent && *reading->percent <= 20 ? QStringLiteral("red") : QStringLiteral("white");
    else
        tint = QStringLiteral("green");
    if (reading->isOnAdapter) {
        Stat stat;
        stat.symbol = reading->isCharging ? QStringLiteral("bolt.fill") : QStringLiteral("powerplug.fill");
        stat.title = reading->isCharging ? QStringLiteral("Charging") : QStringLiteral("Power adapter");
        stat.tint = tint;
        if (reading->adapterWatts) {
            stat.value = QString::number(*reading->adapterWatts);
            stat.unit = QStringLiteral("W");
        } else {
            stat.value = QStringLiteral("AC");
            stat.unit = QStringLiteral("power");
        }
        // On the adapter a missing percentage is taken to mean there is no battery, and the status
        // text is dropped; on battery, below, it only turns the figure into a dash.
        stat.caption = reading->percent ? status + QStringLiteral(" · ") + percentText(*reading->percent, locale)
                                        : QStringLiteral("No battery");
        return stat;
    }
    return {QStringLiteral("battery.75percent"), QStringLiteral("On battery"), tint,
            reading->percent ? QString::number(*reading->percent) : QStringLiteral("—"), QStringLiteral("%"), status, {}};
}

Stat bluetooth(BluetoothAccess access, const std::optional<BluetoothReading>& reading)
{
    Stat stat;
    stat.symbol = QStringLiteral("dot.radiowaves.left.and.right");
    stat.title = QStringLiteral("Bluetooth");
    // With a reading that lists no devices the join is empty, which means no tooltip; the general
    // text appears only without a reading.
    stat.help = reading ? reading->devices.join(QLatin1Char('\n')) : QStringLiteral("Connected Bluetooth devices");
    // Access is tested before the reading, so a reading that is still present cannot hide that
    // permission is missing.
    if (access == BluetoothAccess::notAsked) {
        stat.tint = QStringLiteral("blue");
        stat.value = QStringLiteral("Show devices");
        stat.caption = QStringLiteral("Click to allow");
    } else if (access == BluetoothAccess::denied) {
        stat.tint = QStringLiteral("gray");
        stat.value = QStringLiteral("No access");
        stat.caption = QStringLiteral("Click to open Settings");
    } else if (!reading) {
        stat.tint = QStringLiteral("blue");
        stat.value = deviceTileChecking;
        stat.caption = QStringLiteral(" ");
    } else if (reading->isOn) {
        stat.tint = QStringLiteral("blue");
        stat.value = QString::number(reading->devices.size());
        stat.unit = QStringLiteral("connected");
        stat.caption = reading->devices.isEmpty() ? QStringLiteral("No device connected")
                                                  : reading->devices.join(QStringLiteral(", "));
    } else {
        stat.tint = QStringLiteral("gray");
        stat.value = QStringLiteral("Off");
        stat.caption = QStringLiteral("Click for Bluetooth settings");
    }
    return stat;
}

WiFi wifi(const std::optional<WiFiReading>& reading, bool isUnavailable)
{
    static const QString tints[] = {QStringLiteral("red"), QStringLiteral("orange"), QStringLiteral("yellow"),
                                    QStringLiteral("green"), QStringLiteral("green")};
    WiFi texts;
    texts.help = QStringLiteral("Signal strength (RSSI) and signal to noise (SNR). 25 dB SNR or more is good for calls.");
    // An RSSI of 0 counts as no connection even when the radio is on. This is settled before
    // `isUnavailable` is looked at, so a connected reading wins over that flag.
    const bool connected = reading && reading->isOn && reading->rssi != 0;
    if (connected) {
        texts.bars = WiFiSignal::bars(reading->rssi);
        // The clamp keeps the index inside the five tints whatever bars() returns; `texts.bars`
        // itself is stored unclamped.
        texts.tint = tints[std::clamp(texts.bars, 0, 4)];
        texts.symbol = QStringLiteral("wifi");
        texts.title = QStringLiteral("Wi-Fi · ") + WiFiSignal::label(texts.bars);
        texts.headline = reading->networkName.value_or(QStringLiteral("Connected"));
        texts.caption = QString::number(reading->rssi) + QStringLiteral(" dBm · SNR ")
            + QString::number(WiFiSignal::signalToNoise(reading->rssi, reading->noise)) + QStringLiteral(" dB");
        const double rate = reading->megabitsPerSecond;
        // Cut towards zero, so 866.7 reads 866; a rate that is not finite, or that reaches 1e15 in
        // size, reads 0 and never gets to the cast.
        const qlonglong whole = std::isfinite(rate) && std::abs(rate) < 1e15 ? qlonglong(rate) : 0;
        texts.help += QStringLiteral("\nLink rate ") + QString::number(whole) + QStringLiteral(" Mb/s");
        return texts;
    }
    texts.tint = QStringLiteral("gray");
    // The crossed-out symbol needs a reading: while still checking, or on a machine without Wi-Fi,
    // the plain one is used.
    texts.symbol = reading && !isUnavailable ? QStringLiteral("wifi.slash") : QStringLiteral("wifi");
    texts.title = QStringLiteral("Wi-Fi");
    if (isUnavailable) {
        texts.headline = QStringLiteral("No Wi-Fi");
        texts.caption = QStringLiteral("This computer has no Wi-Fi");
    } else if (reading) {
        texts.headline = reading->isOn ? QStringLiteral("Not connected") : QStringLiteral("Off");
        texts.caption = reading->isOn ? QStringLiteral(" ") : QStringLiteral("Wi-Fi is turned off");
    } else {
        texts.headline = deviceTileChecking;
        texts.caption = QStringLiteral(" ");
    }
    return texts;
}

Volumes volumes(const std::optional<QList<VolumeInfo>>& list)
{
    Volumes texts;
    const qsizetype count = list ? list->size() : 0;
    texts.title = count < 2 ? QStringLiteral("Volumes") : QStringLiteral("Volumes · ") + QString::number(count);
    if (!list) {
        texts.headline = deviceTileChecking;
        texts.caption = QStringLiteral("Connect a drive to see it here");
        return texts;
    }
    if (list->isEmpty()) {
        texts.headline = QStringLiteral("No external drives");
        texts.caption = QStringLiteral("Connect a drive to see it here");
        return texts;
    }
    // The list cannot be empty here, as constFirst() requires. Its first entry alone fills the
    // headline and caption; the others show up only in the tooltip and the title's count.
    const VolumeInfo& first = list->constFirst();
    texts.headline = first.name;
    const ByteCount free = ByteCount::of(first.freeBytes);
    // Joined from the parts rather than with text(), which spells out nothing: a full 2 TB drive
    // reads "0 KB free of 2 TB", not "Zero KB free of 2 TB".
    texts.caption = free.count + QLatin1Char(' ') + free.unit + QStringLiteral(" free of ") + ByteCount::format(first.totalBytes);
    QStringList names;
    for (const VolumeInfo& volume : *list)
        names.append(volume.name);
    texts.help = names.join(QLatin1Char('\n'));
    return texts;
}

QString coresPercent(double cores, const QLocale& locale)
{
    const double percent = cores * 100;
    const qlonglong whole = std::isfinite(percent) && std::abs(percent) < 1e15 ? qlonglong(percent) : 0;
    return percentText(whole, locale);
}

QString volumeLevel(double fraction, const QLocale& locale)
{
    // NaN has to be caught first, as it compares false with both bounds and would pass through the
    // clamp.
    const double clamped = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
    // For a stored 13107/65536, 19.9997 + 0.5 = 20.4997, whose floor is 20.
    return percentText(qint64(std::floor(clamped * 100 + 0.5)), locale);
}

QString topAppsHelp(const std::optional<QList<ProcessUsage>>& top)
{
    const QString hint = QStringLiteral("Click for System Monitor");
    // No reading and an empty list both give the hint alone, without the blank line that would
    // otherwise precede it.
    if (!top || top->isEmpty())
        return hint;
    QStringList lines;
    for (const ProcessUsage& usage : *top)
        lines.append(usage.name + QStringLiteral("  ") + coresPercent(usage.cores));
    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + hint;
}

} // namespace pellandrine::DeviceTileTexts
