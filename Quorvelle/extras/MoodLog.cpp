/*
 * Keeps one whole-number level per day key in memory and, for a live log, writes the dictionary
 * back at every set. The first constructor sorts what the defaults hold: levels go to m_days,
 * other entries to m_kept, and a value that is no dictionary to m_foreign. set then edits the day,
 * drops old ones, tells listeners, and saves levels and kept entries together. The second
 * constructor leaves m_defaults null, so set stops before saving.
 */
#include "MoodLog.h"

#include "platform/SystemLog.h"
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
        // Whole numbers under 9.0e15 lie below 2^53, where a double holds them exactly, so the
        // cast loses nothing: 3.0 gives 3, while 3.5 and infinity give no level.
        if (std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 9.0e15)
            return qint64(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

MoodLog::MoodLog(UserDefaults& defaults, SystemLog& log, const QTimeZone& zone, QObject* parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_log(&log)
    , m_zone(zone)
{
    const QString key = QString::fromLatin1(kKey);
    const auto kind = defaults.kind(key);
    if (!kind)
        return;
    if (*kind != UserDefaults::Kind::Dictionary) {
        m_foreign = defaults.value(key);
        log.write(QStringLiteral("cannot read the mood log"),
                  QStringLiteral("\"moodLog\" is no dictionary; it is kept under its own key at the next mood"));
        return;
    }
    const QVariantMap stored = defaults.dictionary(key);
    QStringList kept;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (const auto level = moodLogLevel(it.value())) {
            m_days.insert(it.key(), *level);
        } else {
            m_kept.insert(it.key(), it.value());
            kept.append(it.key());
        }
    }
    if (!kept.isEmpty())
        log.write(QStringLiteral("cannot read %1 of the mood log, kept as they are").arg(kept.join(QStringLiteral(", "))),
                  QStringLiteral("not a whole number"));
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
        // With three levels, index 0 lands two days before now and index 2 on the day of now. A
        // day that cannot be worked out is skipped.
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
    // The edit runs on a copy, so the old days are still there to compare with and an unchanged
    // result emits nothing.
    QHash<QString, qint64> days = m_days;
    const QString key = pellandrine::dayKey(date, m_zone);
    // The user's own choice for the day replaces what was kept there.
    m_kept.remove(key);
    if (level)
        days.insert(key, *level);
    else
        days.remove(key);
    // The window is counted back from date, not from the clock. Entries in m_kept are not trimmed
    // by it.
    const QStringList kept = pellandrine::dayKeys(kKeptDays, date, m_zone);
    const QSet<QString> keep(kept.begin(), kept.end());
    days.removeIf([&keep](const QHash<QString, qint64>::iterator& entry) { return !keep.contains(entry.key()); });
    if (days != m_days) {
        m_days = std::move(days);
        emit daysChanged();
    }
    if (!m_defaults)
        return;
    if (m_foreign) {
        const QString aside = QString::fromLatin1(kKey) + QStringLiteral(".unreadable-")
                              + date.toUTC().toString(QStringLiteral("yyyyMMddTHHmmss")) + QLatin1Char('Z');
        if (m_defaults->setValue(aside, *m_foreign) && m_log)
            m_log->write(QStringLiteral("cannot read the mood log, kept it as \"%1\"").arg(aside),
                         QStringLiteral("no dictionary"));
        m_foreign.reset();
    }
    // This runs even when the days did not change, because the day's kept entry may just have gone
    // or a value that was no dictionary must be replaced. Levels go in second, so they would win
    // over a kept entry of the same key.
    QVariantMap stored = m_kept;
    stored.insert(dayMap());
    m_defaults->setDictionary(QString::fromLatin1(kKey), stored);
}

std::optional<qint64> MoodLog::mood(const QDateTime& date) const
{
    const auto found = m_days.constFind(pellandrine::dayKey(date, m_zone));
    if (found == m_days.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace quorvelle
