#include "MoodLog.h"

#include "platform/UserDefaults.h"

#include <PellandrineCore/time/DayKey.h>

#include <QtCore/QSet>

#include <cmath>

namespace quorvelle {

namespace {

// A stored level as an integer: a whole number, also when the file wrote it as 3.0.
std::optional<qint64> moodLogLevel(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 9.0e15)
            return qint64(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

MoodLog::MoodLog(UserDefaults& defaults, const QTimeZone& zone, QObject* parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_zone(zone)
{
    if (defaults.kind(QString::fromLatin1(kKey)) != UserDefaults::Kind::Dictionary)
        return;
    const QVariantMap stored = defaults.dictionary(QString::fromLatin1(kKey));
    QHash<QString, qint64> days;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const auto level = moodLogLevel(it.value());
        if (!level)
            return;
        days.insert(it.key(), *level);
    }
    m_days = std::move(days);
}

MoodLog::MoodLog(const QList<std::optional<qint64>>& levels, const QDateTime& now, const QTimeZone& zone,
                 QObject* parent)
    : QObject(parent)
    , m_zone(zone)
{
    const qsizetype count = levels.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (!levels.at(i))
            continue;
        if (const auto day = pellandrine::movedByDays(now, -qint64(count - 1 - i), zone))
            m_days.insert(pellandrine::dayKey(*day, zone), *levels.at(i));
    }
}

QVariantMap MoodLog::dayMap() const
{
    QVariantMap map;
    for (auto it = m_days.begin(); it != m_days.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void MoodLog::set(std::optional<qint64> level, const QDateTime& date)
{
    QHash<QString, qint64> days = m_days;
    const QString key = pellandrine::dayKey(date, m_zone);
    if (level)
        days.insert(key, *level);
    else
        days.remove(key);
    const QStringList kept = pellandrine::dayKeys(kKeptDays, date, m_zone);
    const QSet<QString> keep(kept.begin(), kept.end());
    days.removeIf([&keep](const QHash<QString, qint64>::iterator& entry) { return !keep.contains(entry.key()); });
    if (days != m_days) {
        m_days = std::move(days);
        emit daysChanged();
    }
    if (m_defaults)
        m_defaults->setDictionary(QString::fromLatin1(kKey), dayMap());
}

std::optional<qint64> MoodLog::mood(const QDateTime& date) const
{
    const auto found = m_days.constFind(pellandrine::dayKey(date, m_zone));
    if (found == m_days.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace quorvelle
