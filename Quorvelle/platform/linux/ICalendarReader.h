#pragma once

#include "platform/CalendarStoreEvent.h"
#include "platform/CalendarStoreTask.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>

#include <chrono>
#include <optional>

namespace quorvelle {

// Reads the events of one iCalendar file (RFC 5545) that overlap a window, and its open tasks, with libical: recurring
// events expanded, exceptions and moved occurrences applied, times in the zones the file defines.
// Calendar files come from other programs and from the network, so the work is bounded: each event
// is parsed on its own (a broken event costs only itself), and the limits below cap nesting, event
// size, recurrence steps, results and time, whatever the file holds.
class ICalendarReader {
public:
    struct Limits {
        // One event with its alarms; larger ones (inline attachments gone wild) are skipped.
        qsizetype maxEventBytes = 4 * 1024 * 1024;
        // Components inside one event (an alarm is one level).
        int maxNesting = 8;
        // One line as written (folded lines count one by one), and parameters of one property.
        qsizetype maxLineBytes = 256 * 1024;
        int maxParameters = 64;
        int maxTimeZones = 256;
        // Recurrence steps to reach and cross the window, per rule and for the whole file.
        qint64 maxStepsPerRule = 200'000;
        qint64 maxSteps = 10'000'000;
        // Occurrences kept per event and events kept per file.
        int maxOccurrencesPerEvent = 500;
        int maxEvents = 5'000;
        // Open tasks kept per file.
        int maxTasks = 20'000;
        std::chrono::milliseconds timeBudget { 5'000 };
    };

    struct Result {
        // A calendar object was found: the file is a calendar, whatever its events.
        bool isCalendar = false;
        // The calendar's own colour (COLOR or X-APPLE-CALENDAR-COLOR), when it names a valid one.
        std::optional<QColor> color;
        QList<CalendarStoreEvent> events;
        // Every open task of the file, whatever its due date, in file order.
        QList<CalendarStoreTask> tasks;
        // What was skipped or cut short, one line each, for the system log.
        QStringList problems;
    };

    // Larger files are not read at all.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    // The events of `bytes` that overlap [start, end) (none without a valid window), and its open
    // tasks. Floating times and all-day dates are taken in `local`. Safe to call from any thread; calls run one at a time.
    [[nodiscard]] static Result read(const QByteArray& bytes, const QDateTime& start, const QDateTime& end,
        const QTimeZone& local, const Limits& limits);
    [[nodiscard]] static Result read(
        const QByteArray& bytes, const QDateTime& start, const QDateTime& end, const QTimeZone& local)
    {
        return read(bytes, start, end, local, Limits());
    }
};

} // namespace quorvelle
