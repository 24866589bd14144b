/*
 * Keeps a sorted list of due tasks in step with the calendar store. refresh rereads the access,
 * stops unless calendars were found, and asks the store for tasks up to the start of tomorrow; the
 * answer arrives in a callback that rebuilds m_due and emits only what changed. A change in the
 * store or an answered access request forces a refresh past the time limit.
 */
#include "RemindersModel.h"

#include "platform/CalendarStore.h"
#include "platform/Clock.h"
#include "time/TimeOfDay.h"
#include "time/UserLocale.h"

#include <QtCore/QLocale>
#include <QtCore/QVariantMap>

namespace quorvelle {

RemindersModel::RemindersModel(CalendarStore& store, Clock& clock, QTimeZone zone, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_zone(std::move(zone))
{
    readAccess();
    connect(&m_store, &CalendarStore::changed, this, [this] { refresh(true); });
}

void RemindersModel::readAccess()
{
    const std::optional<bool> found = m_store.foundCalendars();
    const Access access = !found ? Access::notAsked : *found ? Access::allowed : Access::denied;
    if (access == m_access)
        return;
    m_access = access;
    emit accessChanged();
}

void RemindersModel::refresh(bool force)
{
    readAccess();
    if (m_access != Access::allowed)
        return;
    const QDateTime now = m_clock.now();
    if (!force && m_lastLoad) {
        const qint64 since = m_lastLoad->secsTo(now);
        // Exactly 60 seconds is still too soon, 61 fetches. A negative span means the clock was
        // set back, and then the old time must not hold up the fetch.
        if (since >= 0 && since <= kMinimumSecondsBetweenFetches)
            return;
    }
    m_lastLoad = now;
    // Tomorrow is found by calendar date in m_zone, not by adding 24 hours, so it stays right on
    // days that a clock change makes shorter or longer.
    const QDateTime startOfTomorrow = now.toTimeZone(m_zone).date().addDays(1).startOfDay(m_zone);
    if (!startOfTomorrow.isValid())
        return;
    const quint64 number = ++m_fetchNumber;
    m_store.fetchTasks(startOfTomorrow, this, [this, number](CalendarStore::Tasks tasks) {
        // If fetch 2 starts before fetch 1 has answered, 1 no longer matches and its answer is
        // dropped.
        if (number != m_fetchNumber)
            return;
        const QDateTime answeredAt = m_clock.now();
        QList<pellandrine::DueReminder> due;
        // An answer without tasks leaves the new list empty, which clears the old one and still
        // counts as loaded.
        if (tasks) {
            due.reserve(tasks->size());
            for (const auto& task : std::as_const(*tasks))
                due.append(pellandrine::DueReminder::make(task.title, task.due, task.dueHasTime, answeredAt, m_zone));
        }
        pellandrine::DueReminder::sortByDue(due);
        if (due != m_due) {
            m_due = due;
            emit dueChanged();
        }
        if (!m_hasLoaded) {
            m_hasLoaded = true;
            emit hasLoadedChanged();
        }
        emit fetchApplied();
    });
}

void RemindersModel::requestAccess()
{
    // The callback's bool is ignored; readAccess takes the result from the store itself.
    m_store.requestAccess(this, [this](bool) {
        readAccess();
        refresh(true);
    });
}

void RemindersModel::openPrivacySettings()
{
    m_store.showCalendarApplication();
}

void RemindersModel::openRemindersApp()
{
    m_store.showCalendarApplication();
}

QVariantList RemindersModel::dueView() const
{
    QVariantList out;
    out.reserve(m_due.size());
    for (const auto& item : m_due)
        out.append(itemView(item, m_zone));
    return out;
}

QVariantMap RemindersModel::itemView(const pellandrine::DueReminder& item, const QTimeZone& zone)
{
    return {{QStringLiteral("title"), item.title},
            {QStringLiteral("due"), item.due ? QVariant(*item.due) : QVariant()},
            {QStringLiteral("isOverdue"), item.isOverdue},
            {QStringLiteral("dueText"), item.dueText(zone, [&zone](const QDateTime& moment) {
                 return TimeOfDay::shortTime(moment, UserLocale::time(), zone);
             })}};
}

} // namespace quorvelle
