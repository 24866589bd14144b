#include "MonthEvents.h"

#include "platform/CalendarStore.h"
#include "platform/Clock.h"

#include <PellandrineCore/extras/MonthDays.h>
#include <PellandrineCore/time/DayKey.h>

#include <algorithm>
#include <utility>

namespace quorvelle {

MonthEvents::MonthEvents(CalendarStore& store, Clock& clock, QTimeZone zone, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_zone(std::move(zone))
{
    // A change anywhere in the calendars makes the remembered month stale; the next load reads it.
    connect(&m_store, &CalendarStore::changed, this, [this] { m_loadedAt.reset(); });
}

void MonthEvents::load(const QDateTime& date)
{
    if (m_isLoading) {
        m_waiting = date;
        return;
    }
    const auto month = pellandrine::MonthDays::monthOf(date, m_zone);
    if (!month)
        return;
    const QString key = pellandrine::dayKey(month->start, m_zone);
    // The previous month's marks never show on this one while it is read.
    if (m_daysMonth != key)
        setDays({});
    if (m_loadedMonth == key && m_loadedAt) {
        const qint64 since = m_loadedAt->secsTo(m_clock.now());
        // A clock set back does not keep the month for longer than the reuse time.
        if (since >= 0 && since < kReuseSeconds)
            return;
    }
    m_isLoading = true;
    m_store.fetchEvents(month->start, month->end, this, [this, month = *month, key](CalendarStore::Events events) {
        m_isLoading = false;
        m_daysMonth = key;
        if (events) {
            QList<pellandrine::MonthDays::Span> spans;
            spans.reserve(events->size());
            for (const auto& event : std::as_const(*events))
                spans.append({event.start, event.end});
            m_loadedMonth = key;
            m_loadedAt = m_clock.now();
            setDays(pellandrine::MonthDays::mark(spans, month, m_zone));
        } else {
            // No calendar any more: no marks, and the month is read again next time.
            m_loadedMonth.reset();
            m_loadedAt.reset();
            setDays({});
        }
        emit loadFinished();
        if (auto waiting = std::exchange(m_waiting, std::nullopt))
            load(*waiting);
    });
}

void MonthEvents::setDays(const QSet<int>& days)
{
    if (days == m_days)
        return;
    m_days = days;
    emit daysChanged();
}

QList<int> MonthEvents::dayList() const
{
    QList<int> out(m_days.cbegin(), m_days.cend());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace quorvelle
