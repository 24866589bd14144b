/*
 * Reads a battery's charge from a folder of small attribute files and turns it into what a tile
 * displays. BatteryLevel::read walks the supplies by name, filters them by their attributes and
 * takes the first whose percentage can be worked out; BatteryFace::of then maps that level, or its
 * absence, to symbol, texts, fraction and tint. An attribute that cannot be read travels as an
 * empty optional, so each caller decides what absence means.
 */
#include "BatteryLevel.h"

#include "PercentText.h"
#include "ProcText.h"

#include <QtCore/QFile>

#include <algorithm>
#include <limits>

namespace pellandrine {

namespace {

// Attribute files are a few bytes; anything longer is not one.
constexpr qint64 attributeLimit = 256;

std::optional<QByteArray> attribute(const QDir& supply, const char* name)
{
    QFile file(supply.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ProcText::trimmed(file.read(attributeLimit)).toByteArray();
}

std::optional<qint64> numberAttribute(const QDir& supply, const char* name)
{
    const auto text = attribute(supply, name);
    if (!text)
        return std::nullopt;
    const auto value = ProcText::number(*text);
    // The bound leaves room for the multiplication by 100 in percentOf, which therefore cannot
    // overflow.
    if (!value || *value > quint64(std::numeric_limits<qint64>::max() / 100))
        return std::nullopt;
    return qint64(*value);
}

std::optional<int> percentOf(const QDir& supply)
{
    if (const auto capacity = numberAttribute(supply, "capacity"))
        return int(std::min<qint64>(*capacity, std::numeric_limits<int>::max()));
    // Both figures of a pair must be readable, so energy is never divided by charge. 45100000 of
    // 50000000 gives 90, the division dropping the .2.
    for (const auto& [now, full] : {std::pair{"energy_now", "energy_full"}, std::pair{"charge_now", "charge_full"}}) {
        const auto current = numberAttribute(supply, now);
        const auto maximum = numberAttribute(supply, full);
        if (current && maximum && *maximum >= 1)
            return int(std::min<qint64>(*current * 100 / *maximum, std::numeric_limits<int>::max()));
    }
    return std::nullopt;
}

} // namespace

std::optional<BatteryLevel> BatteryLevel::read(const QDir& powerSupply)
{
    const QStringList names = powerSupply.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QDir supply(powerSupply.filePath(name));
        if (attribute(supply, "type") != QByteArray("Battery"))
            continue;
        // An empty optional equals no text: a supply without "scope" or "present" stays in,
        // whereas one without "type" was skipped above.
        if (attribute(supply, "scope") == QByteArray("Device") || attribute(supply, "present") == QByteArray("0"))
            continue;
        const auto percent = percentOf(supply);
        if (!percent)
            continue;
        // Any other status, such as "Full", or none at all counts as not charging.
        return BatteryLevel{*percent, attribute(supply, "status") == QByteArray("Charging")};
    }
    return std::nullopt;
}

BatteryFace BatteryFace::of(const std::optional<BatteryLevel>& level, const QLocale& locale)
{
    if (!level)
        return {QStringLiteral("powerplug.fill"), QStringLiteral("Power"), QStringLiteral("Adapter"), 1,
                QStringLiteral("green")};
    const int percent = level->percent;
    QString symbol;
    // Charging outranks the percentage. Otherwise the nearest quarter picks the picture, changing
    // at the midpoints: 12 is still 0percent, 13 is 25percent.
    if (level->charging)
        symbol = QStringLiteral("battery.100percent.bolt");
    else if (percent < 13)
        symbol = QStringLiteral("battery.0percent");
    else if (percent < 38)
        symbol = QStringLiteral("battery.25percent");
    else if (percent < 63)
        symbol = QStringLiteral("battery.50percent");
    else if (percent < 88)
        symbol = QStringLiteral("battery.75percent");
    else
        symbol = QStringLiteral("battery.100percent");
    const QString tint = level->charging ? QStringLiteral("yellow")
        : percent <= 20                  ? QStringLiteral("red")
                                         : QStringLiteral("green");
    // The fraction is not clamped: 104 percent gives 1.04.
    return {symbol, level->charging ? QStringLiteral("Charging") : QStringLiteral("Battery"),
            percentText(percent, locale), percent / 100.0, tint};
}

} // namespace pellandrine
