/*
 * Turns the store's events into two published values: today's events that have not ended, and the
 * next timed event up to the end of tomorrow. A reload runs at creation, on a store change, at a
 * fixed interval and after an access request is answered. It fetches a two-day window, then sorts
 * and filters the result and signals only real differences. An answer without a list means no
 * access, and the values published before then stay.
 */
#include "CalendarModel.h"

#include "CalendarLog.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <PellandrineCore/weather/MeetingLink.h>

#include <QtCore/QElapsedTimer>

#include <algorithm>

namespace quorvelle {

CalendarModel::CalendarModel(CalendarStore& store, Clock& clock, Scheduler& scheduler, QTimeZone zone, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_zone(std::move(zone))
{
    connect(&m_store, &CalendarStore::changed, this, &CalendarModel::reload);
    connect(&m_store, &CalendarStore::calendarApplicationMissing, this, [this] {
        emit unavailable(QStringLiteral("No calendar application"),
            QStringLiteral("Install a calendar program, such as GNOME Calendar, Evolution or KOrganizer, to open "
                           "your calendar from here."));
    });
    scheduleRefresh();
    reload();
}

QColor CalendarModel::defaultColor()
{
    // The system blue of a dark appearance, which the bar always has.
    return QColor(10, 132, 255);
}

CalendarModel::Event CalendarModel::makeEvent(const CalendarStoreEvent& stored)
{
    Event event;
    event.title = stored.title && !stored.title->isEmpty() ? *stored.title : QStringLiteral("Event");
    event.start = stored.start;
    event.end = stored.end;
    event.isAllDay = stored.isAllDay;
    event.color = stored.color.value_or(defaultColor());
    event.meetingURL = pellandrine::MeetingLink::find({ stored.url, stored.location, stored.notes });
    // Uses the stored title, not the "Event" shown in its place, so an event with neither
    // identifier nor title gets an id that starts with "@".
    event.id = Event::makeID(stored.identifier, stored.title, stored.start);
    return event;
}

// Each run books the next one. The regular reload is needed because events end and days change
// without any change in the store.
void CalendarModel::scheduleRefresh()
{
    m_scheduler.after(kRefreshInterval, this, [this] {
        reload();
        scheduleRefresh();
    });
}

void CalendarModel::reload()
{
    const QDateTime now = m_clock.now();
    // Today and tomorrow as two spans of 86,400 seconds from the start of the day, not as calendar
    // days: on the day clocks change, "today" ends an hour early or late.
    const QDateTime dayStart = now.toTimeZone(m_zone).date().startOfDay(m_zone);
    const QDateTime todayEnd = dayStart.addSecs(kDaySeconds);
    const QDateTime windowEnd = todayEnd.addSecs(kDaySeconds);
    QElapsedTimer reading;
    reading.start();
    // The moment and day end used for the window travel with the request, so the filter matches
    // the window even if the answer arrives later.
    m_store.fetchEvents(dayStart, windowEnd, this, [this, now, todayEnd, reading](CalendarStore::Events events) {
        // How many, never what: event titles and places are the user's own.
        if (events)
            qCDebug(lcCalendar) << "events read:" << events->size() << "in" << reading.elapsed() << "ms";
        else
            qCDebug(lcCalendar) << "events not read: no access to the calendars";
        apply(events, now, todayEnd);
    });
}

void CalendarModel::apply(const CalendarStore::Events& events, const QDateTime& now, const QDateTime& todayEnd)
{
    // An empty list is access with nothing planned, and clears both values; only a missing list
    // counts as no access.
    setHasAccess(events.has_value());
    if (!events)
        return;
    QList<CalendarStoreEvent> sorted = *events;
    // Order decides which event is next; the stable sort keeps the store's order for events that
    // start together.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const CalendarStoreEvent& a, const CalendarStoreEvent& b) { return a.start < b.start; });

    QList<Event> today;
    std::optional<Event> next;
    for (const auto& stored : std::as_const(sorted)) {
        // At 14:00, an event from 13:00 to 15:00 counts, one that ended at 14:00 does not, and one
        // starting exactly at todayEnd belongs to tomorrow.
        const bool isToday = stored.start < todayEnd && stored.end > now;
        // The first match in start order wins, and a running event qualifies: at 14:00 the 13:00
        // to 15:00 event comes before one at 14:30. All-day events are passed over.
        const bool isNext = !next && !stored.isAllDay && stored.end > now;
        // Events that fill neither role skip the conversion and its search for a meeting link.
        if (!isToday && !isNext)
            continue;
        const Event event = makeEvent(stored);
        if (isToday)
            today.append(event);
        if (isNext)
            next = event;
    }
    if (today != m_today) {
        m_today = today;
        emit todayChanged();
    }
    if (next != m_next) {
        m_next = next;
        emit nextChanged();
    }
}

void CalendarModel::requestAccess()
{
    // A second request while one is open is dropped, so one answer serves both.
    if (m_isRequestingAccess)
        return;
    m_isRequestingAccess = true;
    emit isRequestingAccessChanged();
    m_store.requestAccess(this, [this](bool granted) {
        setHasAccess(granted);
        // Reset before accessRequestAnswered goes out, so a handler of that signal can ask again
        // at once.
        m_isRequestingAccess = false;
        emit isRequestingAccessChanged();
        emit accessRequestAnswered(granted);
        if (!granted)
            emit unavailable(QStringLiteral("No calendars found"),
                QStringLiteral("Calendars are read from Evolution, khal and vdirsyncer, and from .ics files listed "
                               "under calendarSources in ~/.config/Pellandrine/defaults.json."));
        reload();
    });
}

void CalendarModel::showCalendarApplication()
{
    m_store.showCalendarApplication();
}

// The known flag is set before any signal, so a handler of hasAccessChanged already sees the
// access as known. When the first answer equals the initial value, only isAccessKnownChanged goes
// out, which separates a real "no" from no answer yet.
void CalendarModel::setHasAccess(bool hasAccess)
{
    const bool wasKnown = m_isAccessKnown;
    m_isAccessKnown = true;
    if (m_hasAccess != hasAccess) {
        m_hasAccess = hasAccess;
        emit hasAccessChanged();
    }
    if (!wasKnown)
        emit isAccessKnownChanged();
}

QVariant CalendarModel::nextValue() const
{
    // Without a next event the QVariant is invalid, which QML reads as undefined.
    return m_next ? QVariant::fromValue(*m_next) : QVariant();
}

QVariantList CalendarModel::todayValues() const
{
    QVariantList values;
    values.reserve(m_today.size());
    for (const auto& event : m_today)
        values.append(QVariant::fromValue(event));
    return values;
}

} // namespace quorvelle
