/*
 * Keeps the list of habits and the days each was done. The live constructor ties the list to
 * habits.json, while the preview one fills it from samples and opens no file. Changes are made on
 * a copy that goes to setItems and then to save, in that order, so the new list is what gets
 * written.
 */
#include "HabitStore.h"

#include <PellandrineCore/store/ShownText.h>
#include <PellandrineCore/time/DayKey.h>

#include <QtCore/QStringList>

#include <algorithm>

namespace quorvelle {

HabitStore::HabitStore(const ListFile<Habit>::Services& services, const QTimeZone& zone, QObject* parent)
    : QObject(parent)
    , m_zone(zone)
{
    openFile(this, services, QStringLiteral("habits.json"), kMaxHabits);
}

HabitStore::HabitStore(const QList<PreviewSample>& samples, const QDateTime& now, const QTimeZone& zone,
                       QObject* parent)
    : QObject(parent)
    , m_zone(zone)
{
    for (const PreviewSample& sample : samples) {
        Habit habit{QUuid::createUuid(), sample.name, {}, {}};
        // The day is counted back from `now` in calendar days, so 0 is today and 1 yesterday. One
        // that cannot be worked out is skipped.
        for (const int daysAgo : sample.daysAgo)
            if (const auto day = pellandrine::movedByDays(now, -qint64(daysAgo), zone))
                habit.days.insert(pellandrine::dayKey(*day, zone));
        m_items.append(habit);
    }
}

HabitStore::~HabitStore() = default;

QVariantList HabitStore::itemList() const
{
    QVariantList list;
    list.reserve(m_items.size());
    for (const Habit& habit : m_items) {
        QStringList days(habit.days.begin(), habit.days.end());
        // A set has no fixed order, so sorting makes equal habits give equal lists.
        std::sort(days.begin(), days.end());
        // Only the shown name is cut; the one in m_items stays whole.
        list.append(QVariantMap{{QStringLiteral("id"), habit.id.toString(QUuid::WithoutBraces)},
                                {QStringLiteral("name"), pellandrine::ShownText::cut(habit.name)},
                                {QStringLiteral("days"), days}});
    }
    return list;
}

void HabitStore::add(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || m_items.size() >= kMaxHabits)
        return;
    QList<Habit> items = m_items;
    items.append(Habit{QUuid::createUuid(), trimmed, {}, {}});
    setItems(std::move(items));
    save();
}

void HabitStore::remove(const QUuid& id)
{
    QList<Habit> items = m_items;
    items.removeIf([&id](const Habit& habit) { return habit.id == id; });
    setItems(std::move(items));
    save();
}

void HabitStore::toggle(const QUuid& id, const QDateTime& date)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id != id)
            continue;
        QList<Habit> items = m_items;
        Habit& habit = items[i];
        const QString day = pellandrine::dayKey(date, m_zone);
        // remove tells whether the day was there, so a second toggle on the same day undoes the
        // first.
        if (!habit.days.remove(day))
            habit.days.insert(day);
        setItems(std::move(items));
        save();
        return;
    }
}

} // namespace quorvelle
