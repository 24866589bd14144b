#pragma once

#include "CalendarEvent.h"
#include "platform/CalendarStore.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QTimeZone>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace quorvelle {

class Clock;
class Scheduler;

// The user's calendar events of the current day and the next timed event, kept current: read at
// creation, whenever the calendar store reports a change, every 60 seconds, and after access is
// asked for. Observers hear of a property only when its value changes.
class CalendarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once, with the other widget models")
    Q_PROPERTY(bool hasAccess READ hasAccess NOTIFY hasAccessChanged)
    // The calendars have answered once: until then `hasAccess` is false only for want of an answer.
    Q_PROPERTY(bool isAccessKnown READ isAccessKnown NOTIFY isAccessKnownChanged)
    // A look for calendars that requestAccess() started has not answered yet.
    Q_PROPERTY(bool isRequestingAccess READ isRequestingAccess NOTIFY isRequestingAccessChanged)
    // A calendarEvent, or undefined when there is no next event.
    Q_PROPERTY(QVariant next READ nextValue NOTIFY nextChanged)
    // calendarEvents.
    Q_PROPERTY(QVariantList today READ todayValues NOTIFY todayChanged)
public:
    using Event = CalendarEvent;

    static constexpr std::chrono::seconds kRefreshInterval { 60 };
    static constexpr qint64 kDaySeconds = 86'400;

    // `zone`: the user's time zone, in which the current day starts.
    CalendarModel(CalendarStore& store, Clock& clock, Scheduler& scheduler,
        QTimeZone zone = QTimeZone::systemTimeZone(), QObject* parent = nullptr);

    [[nodiscard]] bool hasAccess() const { return m_hasAccess; }
    [[nodiscard]] bool isAccessKnown() const { return m_isAccessKnown; }
    [[nodiscard]] bool isRequestingAccess() const { return m_isRequestingAccess; }
    // The first timed (not all-day) event in start order that has not ended: possibly one in
    // progress, possibly one of tomorrow's.
    [[nodiscard]] const std::optional<Event>& next() const { return m_next; }
    // Today's events that have not ended, all-day ones included, in start order.
    [[nodiscard]] const QList<Event>& today() const { return m_today; }

    // Reads the events of today and tomorrow again; without access, `today` and `next` keep what
    // they hold.
    void reload();
    // Asks the store for access (on this desktop: looks for calendars again), then reloads. A request
    // while one is under way joins it. `accessRequestAnswered` tells the outcome, also when it
    // changes nothing.
    Q_INVOKABLE void requestAccess();
    // Brings the desktop's calendar application forward.
    Q_INVOKABLE void showCalendarApplication();

    // The published event of one store event: the defaults for a missing title or colour, the
    // meeting link found in its URL, location and notes, and its id.
    [[nodiscard]] static Event makeEvent(const CalendarStoreEvent& stored);
    // The colour of an event whose calendar names none.
    [[nodiscard]] static QColor defaultColor();

signals:
    void hasAccessChanged();
    void isAccessKnownChanged();
    void isRequestingAccessChanged();
    void accessRequestAnswered(bool granted);
    // What the user asked for could not be done: a look for calendars found none, or no calendar
    // application is there to bring forward. Says what happened and what the user can do.
    void unavailable(const QString& title, const QString& detail);
    void nextChanged();
    void todayChanged();

private:
    void apply(const CalendarStore::Events& events, const QDateTime& now, const QDateTime& todayEnd);
    void scheduleRefresh();
    void setHasAccess(bool hasAccess);
    [[nodiscard]] QVariant nextValue() const;
    [[nodiscard]] QVariantList todayValues() const;

    CalendarStore& m_store;
    Clock& m_clock;
    Scheduler& m_scheduler;
    QTimeZone m_zone;
    bool m_hasAccess = false;
    bool m_isAccessKnown = false;
    bool m_isRequestingAccess = false;
    std::optional<Event> m_next;
    QList<Event> m_today;
};

} // namespace quorvelle
