/*
 * Turns the counters' battery level into the map a tile shows, keeping no reading between calls.
 */
#include "BatteryReader.h"

#include "platform/SystemCounters.h"
#include "time/UserLocale.h"

namespace quorvelle {

BatteryReader::BatteryReader(SystemCounters& counters, QObject* parent)
    : QObject(parent)
    , m_counters(counters)
{
}

std::optional<pellandrine::BatteryLevel> BatteryReader::level() const
{
    return m_counters.batteryLevel();
}

QVariantMap BatteryReader::readBatteryLevel() const
{
    // One reading serves both the face and hasBattery, so the entries of a map agree. An empty
    // level is passed on too, and the face covers that case.
    const auto level = m_counters.batteryLevel();
    const pellandrine::BatteryFace face = pellandrine::BatteryFace::of(level, UserLocale::numbers());
    return {{QStringLiteral("symbol"), face.symbol},     {QStringLiteral("title"), face.title},
            {QStringLiteral("value"), face.value},       {QStringLiteral("fraction"), face.fraction},
            {QStringLiteral("tint"), face.tint},         {QStringLiteral("hasBattery"), level.has_value()}};
}

} // namespace quorvelle
