/*
 * Turns the bytes of an iCalendar file into the events that touch a time window and the tasks
 * still open. A line scan first cuts the file into blocks and refuses oversized ones, so libical
 * parses one bounded block at a time. Reader keeps the file's time zones in one calendar
 * component, hangs each event or task into it while reading it, and collects what it finds. Zones
 * therefore have to go in first, and finish() has to come last, when all moved occurrences are
 * known. What is skipped on the way is counted and handed back as problem texts.
 */
#include "ICalendarReader.h"

#include <PellandrineCore/utilities/SystemLibrary.h>

#include <libical/ical.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QSet>

#include <cstring>
#include <map>
#include <memory>

namespace quorvelle {

namespace {

// The libical functions called below, one entry each, in the form the library macro takes. The
// code reaches them as members of LibIcal::opened(), so a call to a further function needs its
// name in this list first.
#define QUORVELLE_LIBICAL_CALLS(call)                                                                                  \
    call(icalcomponent_add_component) call(icalcomponent_free) call(icalcomponent_get_description) call(               \
        icalcomponent_get_first_component) call(icalcomponent_get_first_property) call(icalcomponent_get_location)     \
        call(icalcomponent_get_next_component) call(icalcomponent_get_next_property) call(icalcomponent_get_status)    \
            call(icalcomponent_get_summary) call(icalcomponent_get_timezone) call(icalcomponent_get_uid)               \
                call(icalcomponent_isa) call(icalcomponent_new) call(icalcomponent_remove_component)                   \
                    call(icaldurationtype_as_int) call(icalerror_set_errors_are_fatal) call(icalparameter_get_tzid)    \
                        call(icalparser_parse_string) call(icalproperty_get_dtend) call(icalproperty_get_dtstart)      \
                            call(icalproperty_get_due) call(icalproperty_get_duration) call(icalproperty_get_exdate)   \
                                call(icalproperty_get_first_parameter) call(icalproperty_get_rdate)                    \
                                    call(icalproperty_get_recurrenceid) call(icalproperty_get_rrule)                   \
                                        call(icalproperty_get_summary) call(icalproperty_get_url)                      \
                                            call(icalrecur_iterator_free) call(icalrecur_iterator_new)                 \
                                                call(icalrecur_iterator_next) call(icalrecur_iterator_set_start)       \
                                                    call(icaltime_as_timet_with_zone)                                  \
                                                        call(icaltime_from_timet_with_zone)                            \
                                                            call(icaltime_is_null_time) call(icaltime_is_utc)          \
                                                                call(icaltime_null_time)                               \
                                                                    call(icaltimezone_get_builtin_timezone)
// opened() is used below without a test. That holds because read() returns early when get() is
// null, so Reader and the two deleters may only run after that check.
PELLANDRINE_SYSTEM_LIBRARY(LibIcal, QUORVELLE_LIBICAL_SONAME, "Calendar files", QUORVELLE_LIBICAL_CALLS)

struct ComponentFree {
    void operator()(icalcomponent* component) const { LibIcal::opened().icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Frees the iterator on each of the early returns in expandRule().
struct IteratorFree {
    void operator()(icalrecur_iterator* iterator) const { LibIcal::opened().icalrecur_iterator_free(iterator); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, IteratorFree>;

// libical keeps global state (its error flags, the loaded system time zones); one reader at a time.
QMutex& libicalLock()
{
    // Made on first use and shared by all reads of the process.
    static QMutex lock;
    return lock;
}

// An event may last at most this long; a longer DURATION is a broken or hostile value.
constexpr qint64 kMaxEventSeconds = 10LL * 366 * 86400;

// One VEVENT, VTODO or VTIMEZONE of the file, as a range of its bytes.
struct Block {
    enum class Kind { event, task, timeZone };
    // `begin` is the first byte of the BEGIN line and `end` is one past the line break of the
    // matching END line, so the range can be parsed as a component by itself.
    qsizetype begin = 0;
    qsizetype end = 0;
    Kind kind = Kind::event;
};

// What the line scan learns before libical is involved. A refused block adds to just one of the
// three counters, and its bytes go no further.
struct Scan {
    bool isCalendar = false;
    QByteArray colorText;
    QList<Block> blocks;
    int tooLarge = 0;
    int tooDeep = 0;
    int malformed = 0;
};

// The length test comes first, so no byte past the line is read, and the line needs no terminating
// NUL.
bool startsWithNoCase(const char* line, qsizetype length, const char* prefix)
{
    const auto size = qsizetype(std::strlen(prefix));
    return length >= size && qstrnicmp(line, prefix, uint(size)) == 0;
}

// The value of a content line "NAME;PARAM="x:y":value": what follows the first colon outside quotes.
QByteArray lineValue(const char* line, qsizetype length)
{
    bool quoted = false;
    for (qsizetype i = 0; i < length; ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return QByteArray(line + i + 1, length - i - 1).trimmed();
    }
    // No colon outside quotes, for instance because the caller's cut at 256 bytes fell before it.
    // The empty result counts as no colour, and a later colour line may still supply one.
    return {};
}

// Splits the file into its events and time zones by their BEGIN and END lines alone, without
// recursion, so neither deep nesting nor a huge file can exhaust the stack; a block cut off by the
// end of the file is dropped.
Scan scan(const QByteArray& bytes, const ICalendarReader::Limits& limits)
{
    Scan out;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    // Number of components open at this point: 0 outside, 1 directly in the calendar, 2 directly
    // in an event, task or time zone.
    qsizetype depth = 0;
    // Some exporters start the file with a UTF-8 byte order mark.
    const qsizetype first = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    bool topIsCalendar = false;
    bool inBlock = false;
    bool blockTooDeep = false;
    bool blockMalformed = false;
    // The name and parameters of the block's current content line, which may go on over folded lines.
    bool inParameters = false;
    bool quoted = false;
    int parameters = 0;
    Block block;
    for (qsizetype pos = first; pos < size;) {
        // The last line may lack a line break; it then runs to the end of the file, and `next`
        // becomes `size`, which ends the loop.
        const auto* newline = static_cast<const char*>(std::memchr(data + pos, '\n', size_t(size - pos)));
        const qsizetype lineEnd = newline ? newline - data : size;
        const qsizetype next = newline ? lineEnd + 1 : size;
        qsizetype length = lineEnd - pos;
        if (length > 0 && data[pos + length - 1] == '\r')
            --length;
        const char* line = data + pos;
        // The match is at the first column only. A folded line starts with a blank, so a
        // description that quotes "BEGIN:VEVENT" on a continuation line opens nothing.
        if (startsWithNoCase(line, length, "BEGIN:")) {
            // Copies at most 64 bytes of the name, so an enormous BEGIN line costs no large
            // allocation.
            const QByteArray name = QByteArray(line + 6, qMin<qsizetype>(length - 6, 64)).trimmed().toUpper();
            if (depth == 0) {
                // Set anew for each top-level component, while isCalendar stays true once a
                // VCALENDAR was seen. Events in another kind of component are thus ignored even in
                // a file that also holds a calendar.
                topIsCalendar = name == "VCALENDAR";
                out.isCalendar = out.isCalendar || topIsCalendar;
            } else if (depth == 1 && topIsCalendar && (name == "VEVENT" || name == "VTODO" || name == "VTIMEZONE")) {
                // A block starts only directly below the calendar. A VALARM inside an event stays
                // part of that event's bytes, and other kinds of component are passed over.
                inBlock = true;
                blockTooDeep = false;
                blockMalformed = false;
                block = Block { pos, 0,
                    name == "VTIMEZONE"   ? Block::Kind::timeZone
                        : name == "VTODO" ? Block::Kind::task
                                          : Block::Kind::event };
            }
            ++depth;
            inParameters = false;
            // `depth` already counts this BEGIN: the block itself gives 2 - 2 = 0, a VALARM in it
            // 1, a component in that one 2. With a maxNesting of 1 the last would mark the block.
            if (inBlock && depth - 2 > limits.maxNesting)
                blockTooDeep = true;
        } else if (startsWithNoCase(line, length, "END:")) {
            // A stray END at the top level is ignored, so the depth cannot go negative and shift
            // the levels of what follows.
            if (depth > 0)
                --depth;
            inParameters = false;
            if (inBlock && depth == 1) {
                inBlock = false;
                block.end = next;
                // The first reason that applies wins, so a block with several faults is reported
                // once.
                if (blockTooDeep)
                    ++out.tooDeep;
                else if (block.end - block.begin > limits.maxEventBytes)
                    ++out.tooLarge;
                else if (blockMalformed)
                    ++out.malformed;
                else
                    out.blocks.append(block);
            }
        } else if (inBlock) {
            // libical slows down beyond measure on a very long physical line or on a property with
            // thousands of parameters; such a block is no event anybody wrote.
            const bool continues = length > 0 && (line[0] == ' ' || line[0] == '\t');
            // A line without a leading blank starts a new property, so the count begins again. A
            // folded line carries on with the quote state and count of the line before, or folding
            // would hide parameters from the limit.
            if (!continues) {
                inParameters = true;
                quoted = false;
                parameters = 0;
            }
            // Measured on the physical line without its line break; a long text properly folded
            // into short lines passes.
            if (length > limits.maxLineBytes)
                blockMalformed = true;
            // Stops at the first colon outside quotes, so values are not walked. In
            // `ATTENDEE;ROLE=CHAIR;CN="a;b:c":x` two parameters are counted, as the semicolon and
            // colon inside the quotes belong to the name. On a folded line the leading blank is
            // skipped.
            for (qsizetype i = continues ? 1 : 0; inParameters && i < length; ++i) {
                if (line[i] == '"')
                    quoted = !quoted;
                else if (!quoted && line[i] == ':')
                    inParameters = false;
                else if (!quoted && line[i] == ';' && ++parameters > limits.maxParameters)
                    blockMalformed = true;
            }
        } else if (depth == 1 && topIsCalendar && out.colorText.isEmpty()
            && (startsWithNoCase(line, length, "COLOR:") || startsWithNoCase(line, length, "COLOR;")
                || startsWithNoCase(line, length, "X-APPLE-CALENDAR-COLOR"))) {
            // The first colour line with a value wins, as the branch asks for an empty colorText.
            // Lines inside events do not get here; they are handled by the branch above.
            out.colorText = lineValue(line, qMin<qsizetype>(length, 256));
        }
        pos = next;
    }
    return out;
}

std::optional<QColor> parseColor(const QByteArray& text)
{
    QString name = QString::fromUtf8(text).trimmed();
    // X-APPLE-CALENDAR-COLOR is written #RRGGBBAA; Qt would read eight digits as #AARRGGBB.
    if (name.size() == 9 && name.startsWith(QLatin1Char('#')))
        name.truncate(7);
    // "#FF2968FF" has become "#FF2968" by now, while a name such as "tomato" goes to Qt as it
    // stands. Empty or unknown text makes an invalid colour, which is returned as none.
    const QColor color(name);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

// Keeps a missing value (null, no result) apart from an empty one (an empty string). The text is
// copied, so it may outlive the component it came from.
std::optional<QString> text(const char* value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

// libical marks the end of a by-list with ICAL_RECURRENCE_ARRAY_MAX: 3, 10, end mark gives 2. A
// completely filled list has no end mark, so the size has to stop the loop too.
int countOf(const short* values, int size)
{
    int count = 0;
    while (count < size && values[count] != ICAL_RECURRENCE_ARRAY_MAX)
        ++count;
    return count;
}

// libical lists every change of a zone's offset from the zone's first one up to the year it converts,
// so a zone whose rules change the offset every minute, or every day since year 1, never finishes.
// Real zones change a few times a year: each rule is yearly, names no hours, minutes or seconds, and
// all rules together make at most a few hundred thousand changes.
bool isSafeTimeZone(icalcomponent* zone)
{
    // Adds up over all parts of the zone, since it is their sum that libical has to work through.
    constexpr qint64 kMaxChanges = 200'000;
    qint64 changes = 0;
    for (icalcomponent* part = LibIcal::opened().icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part;
         part = LibIcal::opened().icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        for (icalproperty* date = LibIcal::opened().icalcomponent_get_first_property(part, ICAL_RDATE_PROPERTY); date;
             date = LibIcal::opened().icalcomponent_get_next_property(part, ICAL_RDATE_PROPERTY))
            ++changes;
        icalproperty* startProperty = LibIcal::opened().icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
        // Without a DTSTART the rule is taken to run from year 0, the most expensive case.
        const int firstYear = startProperty ? LibIcal::opened().icalproperty_get_dtstart(startProperty).year : 0;
        for (icalproperty* property = LibIcal::opened().icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY);
             property; property = LibIcal::opened().icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = LibIcal::opened().icalproperty_get_rrule(property);
            // Each of these by-lists could multiply a yearly rule into many changes that the
            // estimate below does not count, so one of them is enough to refuse the zone.
            if (rule.freq != ICAL_YEARLY_RECURRENCE || countOf(rule.by_second, ICAL_BY_SECOND_SIZE) > 0
                || countOf(rule.by_minute, ICAL_BY_MINUTE_SIZE) > 0 || countOf(rule.by_hour, ICAL_BY_HOUR_SIZE) > 0
                || countOf(rule.by_year_day, ICAL_BY_YEARDAY_SIZE) > 0
                || countOf(rule.by_week_no, ICAL_BY_WEEKNO_SIZE) > 0)
                return false;
            const int months = countOf(rule.by_month, ICAL_BY_MONTH_SIZE);
            const int monthDays = countOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
            const int weekDays = countOf(rule.by_day, ICAL_BY_DAY_SIZE);
            // An upper estimate, since a weekday falls at most five times in a month. BYMONTH=3
            // with BYDAY=-1SU counts as 1 * 5 = 5 changes a year though it makes one; without
            // BYMONTH all twelve months count.
            const qint64 perYear = qint64(months > 0 ? months : 12) * qMax(1, qMax(monthDays, 5 * weekDays));
            // Years up to 2100, at least one. The rule above, starting in 1970, adds 5 * 130 = 650
            // changes, far below the limit.
            changes += perYear * qBound(1, 2100 - firstYear, 2100);
        }
        if (changes > kMaxChanges)
            return false;
    }
    return true;
}

// Zone names that reach the system's zone files must be ones the system lists, never a path.
bool isSystemZone(const char* tzid)
{
    const QByteArray id(tzid);
    return !id.isEmpty() && id.size() < 128 && !id.contains("..") && QTimeZone::isTimeZoneIdAvailable(id);
}

// Reads the blocks of one file and gathers the result. The caller holds libicalLock() for the
// whole life of the object and calls addTimeZone() for all zones, then addEvent() and addTask() in
// any order until one returns false, then finish() once.
class Reader {
public:
    Reader(const QDateTime& start, const QDateTime& end, const QTimeZone& local, const ICalendarReader::Limits& limits)
        : m_start(start)
        , m_end(end)
        , m_local(local)
        , m_limits(limits)
        , m_calendar(LibIcal::opened().icalcomponent_new(ICAL_VCALENDAR_COMPONENT))
    {
        // The time budget runs from here, so parsing the time zones uses it up as well, although
        // only events and tasks test it.
        m_clock.start();
    }

    void addTimeZone(const QByteArray& block)
    {
        if (m_timeZones >= m_limits.maxTimeZones) {
            ++m_skippedTimeZones;
            return;
        }
        Component zone(LibIcal::opened().icalparser_parse_string(block.constData()));
        // Text with several components comes back from libical wrapped in a root of another kind,
        // so testing the kind also refuses a block that does not parse into exactly one time zone.
        if (!zone || LibIcal::opened().icalcomponent_isa(zone.get()) != ICAL_VTIMEZONE_COMPONENT) {
            ++m_unreadable;
            return;
        }
        // Has to come before the zone joins the calendar: from then on any time that names it
        // could make libical expand its rules.
        if (!isSafeTimeZone(zone.get())) {
            ++m_skippedTimeZones;
            return;
        }
        // The calendar owns the zone from here on and frees it together with itself, hence
        // release() and not get().
        LibIcal::opened().icalcomponent_add_component(m_calendar.get(), zone.release());
        ++m_timeZones;
    }

    // False once the file's budget is spent: stop reading.
    bool addEvent(const QByteArray& block)
    {
        if (outOfBudget())
            return false;
        Component event(LibIcal::opened().icalparser_parse_string(block.constData()));
        if (!event || LibIcal::opened().icalcomponent_isa(event.get()) != ICAL_VEVENT_COMPONENT) {
            // A block that cannot be read costs only itself; true lets the caller go on with the
            // next one.
            ++m_unreadable;
            return true;
        }
        // Inside the calendar, the event's TZIDs find the file's own VTIMEZONEs.
        LibIcal::opened().icalcomponent_add_component(m_calendar.get(), event.get());
        readEvent(event.get());
        // `event` still owns the component, so it has to leave the calendar before the pointer
        // goes out of scope; otherwise both would free it.
        LibIcal::opened().icalcomponent_remove_component(m_calendar.get(), event.get());
        return !outOfBudget();
    }

    // False once the file's budget is spent: stop reading.
    bool addTask(const QByteArray& block)
    {
        if (outOfBudget())
            return false;
        Component task(LibIcal::opened().icalparser_parse_string(block.constData()));
        if (!task || LibIcal::opened().icalcomponent_isa(task.get()) != ICAL_VTODO_COMPONENT) {
            ++m_unreadable;
            return true;
        }
        LibIcal::opened().icalcomponent_add_component(m_calendar.get(), task.get());
        // The raw bytes go along for hasSummaryLine(), as the parsed component no longer tells an
        // empty title from a missing one.
        readTask(task.get(), block);
        LibIcal::opened().icalcomponent_remove_component(m_calendar.get(), task.get());
        return !outOfBudget();
    }

    // Applies the replacements that could not be decided while reading, because a changed instance
    // may stand before or after its series in the file. It also runs after a stop for lack of
    // budget, so what was read by then is still returned.
    void finish(ICalendarReader::Result& result)
    {
        // A recurring task is not expanded: its own DUE is the occurrence still open (programs move
        // it on when one is done). An instance written apart (RECURRENCE-ID) stands in for the
        // occurrence it names, open or done.
        for (const auto& found : std::as_const(m_tasks)) {
            // A done instance is left out, and so is a series whose own DUE is named by an
            // instance. If a series is due on 5 May and its 5 May instance is completed, both go
            // and no open task remains; if that instance is open, it alone is listed.
            if (found.isInstance ? !found.isOpen
                                 : !found.uid.isEmpty() && found.dueKey
                                     && m_taskInstances.contains(qMakePair(found.uid, *found.dueKey)))
                continue;
            if (result.tasks.size() >= m_limits.maxTasks) {
                ++m_droppedTasks;
                continue;
            }
            result.tasks.append(found.task);
        }
        // A moved or changed occurrence replaces the one its rule would have made.
        for (const auto& found : std::as_const(m_found)) {
            // Only entries made by expansion can be replaced. The changed instance itself was kept
            // with fromRule false, so a Tuesday meeting moved to Wednesday loses its Tuesday entry
            // and keeps the Wednesday one.
            if (found.fromRule && !found.event.identifier.isEmpty()
                && m_moved.contains(qMakePair(found.event.identifier, found.key)))
                continue;
            result.events.append(found.event);
        }
        const auto problem = [&](int count, const char* what) {
            if (count > 0)
                result.problems.append(QString::number(count) + QLatin1Char(' ') + QLatin1String(what));
        };
        problem(m_unreadable, "events or time zones libical could not read were skipped");
        problem(m_skippedTimeZones, "time zones over the limits were skipped");
        problem(m_withoutStart, "events without a start were skipped");
        problem(m_badRules, "recurrence rules libical could not expand were skipped");
        problem(m_cutRules, "recurring events were cut short after too many recurrence steps");
        problem(m_droppedEvents, "events over the limit of one file were skipped");
        problem(m_droppedTasks, "tasks over the limit of one file were skipped");
        if (m_outOfTime)
            result.problems.append(QStringLiteral("reading stopped after the time budget"));
    }

private:
    struct FoundTask {
        QString uid;
        // Empty when the task has no readable DUE; no instance can then stand in for it.
        std::optional<qint64> dueKey;
        bool isInstance = false;
        bool isOpen = true;
        CalendarStoreTask task;
    };

    // libical drops a property with an empty value; an empty SUMMARY is still a title, empty.
    static bool hasSummaryLine(const QByteArray& block)
    {
        // Starts behind the first line break, because the first line is the block's BEGIN.
        for (qsizetype at = block.indexOf('\n'); at >= 0; at = block.indexOf('\n', at + 1)) {
            const char* line = block.constData() + at + 1;
            // The rest of the block, not just this line; that is enough, as the comparison looks
            // at no more than the prefix.
            const qsizetype length = block.size() - at - 1;
            if (startsWithNoCase(line, length, "SUMMARY:") || startsWithNoCase(line, length, "SUMMARY;"))
                return true;
        }
        return false;
    }

    void readTask(icalcomponent* component, const QByteArray& block)
    {
        const icalproperty_status status = LibIcal::opened().icalcomponent_get_status(component);
        FoundTask found;
        // Either sign of completion closes the task: a COMPLETED property or a status of completed
        // or cancelled.
        found.isOpen = !LibIcal::opened().icalcomponent_get_first_property(component, ICAL_COMPLETED_PROPERTY)
            && status != ICAL_STATUS_COMPLETED && status != ICAL_STATUS_CANCELLED;
        found.uid = text(LibIcal::opened().icalcomponent_get_uid(component)).value_or(QString());
        if (icalproperty* instance
            = LibIcal::opened().icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
            const icaltimetype original = resolved(instance, LibIcal::opened().icalproperty_get_recurrenceid(instance));
            const QDateTime originalStart = toDateTime(original);
            // Without a UID or a readable original time the instance cannot be tied to a series,
            // so it is dropped.
            if (!originalStart.isValid() || found.uid.isEmpty())
                return;
            found.isInstance = true;
            // Recorded for done instances too, since they also take the place of the series'
            // occurrence in finish(). For the same reason the test for closed tasks below lets
            // instances through.
            m_taskInstances.insert(qMakePair(found.uid, keyOf(original, originalStart)));
        }
        if (!found.isOpen && !found.isInstance)
            return;
        if (icalproperty* title = LibIcal::opened().icalcomponent_get_first_property(component, ICAL_SUMMARY_PROPERTY))
            found.task.title = text(LibIcal::opened().icalproperty_get_summary(title)).value_or(QString());
        else if (hasSummaryLine(block))
            found.task.title = QString();
        if (icalproperty* dueProperty
            = LibIcal::opened().icalcomponent_get_first_property(component, ICAL_DUE_PROPERTY)) {
            const icaltimetype due = resolved(dueProperty, LibIcal::opened().icalproperty_get_due(dueProperty));
            if (const QDateTime moment = toDateTime(due); moment.isValid()) {
                found.task.due = moment;
                // For a due date without a time, `due` holds the start of that day in the user's
                // zone, and this flag tells that the clock time means nothing.
                found.task.dueHasTime = !due.is_date;
                found.dueKey = keyOf(due, moment);
            }
        }
        // Room for the instances that may still drop some of them; the limit itself is applied at the end.
        if (m_tasks.size() >= 2 * qsizetype(m_limits.maxTasks)) {
            ++m_droppedTasks;
            return;
        }
        m_tasks.append(std::move(found));
    }

    // One occurrence inside the window. For entries from expansion, `key` is the slot that
    // finish() looks up in m_moved.
    struct Found {
        qint64 key;
        bool fromRule;
        CalendarStoreEvent event;
    };

    bool outOfBudget()
    {
        // Once the time is up the flag stays set, so further calls agree and finish() can report
        // it. Running out of steps leaves the flag alone; expandRule() counts that as a cut rule.
        if (!m_outOfTime && m_clock.elapsed() > m_limits.timeBudget.count())
            m_outOfTime = true;
        return m_outOfTime || m_steps >= m_limits.maxSteps;
    }

    // The property's time with the zone its TZID names: the file's own definition first, then the
    // system's zone of that name; an unknown zone reads as floating (the user's time zone).
    icaltimetype resolved(icalproperty* property, icaltimetype time) const
    {
        // A date belongs to no zone and a UTC time is already fixed, so a TZID on either is passed
        // over.
        if (LibIcal::opened().icaltime_is_null_time(time) || time.is_date || LibIcal::opened().icaltime_is_utc(time))
            return time;
        icalparameter* parameter = LibIcal::opened().icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        const char* tzid = parameter ? LibIcal::opened().icalparameter_get_tzid(parameter) : nullptr;
        if (!tzid)
            return time;
        // Finds only zones that addTimeZone() has put into the calendar. A zone refused there
        // falls through to the system's zone of the same name, if there is one.
        icaltimezone* zone = LibIcal::opened().icalcomponent_get_timezone(m_calendar.get(), tzid);
        if (!zone && isSystemZone(tzid))
            zone = LibIcal::opened().icaltimezone_get_builtin_timezone(tzid);
        time.zone = zone;
        return time;
    }

    // Dates are the start of that day in the user's zone; times without a zone are floating.
    QDateTime toDateTime(icaltimetype time) const
    {
        if (LibIcal::opened().icaltime_is_null_time(time))
            return {};
        // An impossible date such as 30 February gives an invalid result, which the callers test
        // for before using it.
        const QDate date(time.year, time.month, time.day);
        if (!date.isValid())
            return {};
        // With a user zone two hours ahead of UTC, the date 1 May becomes 30 April 22:00 UTC.
        // startOfDay() also copes with days on which a clock change skips midnight.
        if (time.is_date)
            return date.startOfDay(m_local).toUTC();
        // iCalendar allows second 60 for a leap second, which QTime refuses, so it is read as 59.
        const QTime clock(time.hour, time.minute, qMin(time.second, 59));
        if (!clock.isValid())
            return {};
        if (LibIcal::opened().icaltime_is_utc(time))
            return QDateTime(date, clock, QTimeZone::utc());
        // libical does this conversion, because the zone may be one defined in the file, which Qt
        // knows nothing about.
        if (time.zone)
            return QDateTime::fromSecsSinceEpoch(
                LibIcal::opened().icaltime_as_timet_with_zone(time, time.zone), QTimeZone::utc());
        return QDateTime(date, clock, m_local).toUTC();
    }

    // The same moment as an iCalendar time shaped like `like` (date, zone or floating).
    icaltimetype toIcal(const QDateTime& moment, icaltimetype like) const
    {
        if (like.zone && !like.is_date)
            return LibIcal::opened().icaltime_from_timet_with_zone(moment.toSecsSinceEpoch(), 0, like.zone);
        // Without a zone in `like`, the fields are the wall clock in the user's zone, which is how
        // toDateTime() reads such times back.
        const QDateTime wall = moment.toTimeZone(m_local);
        icaltimetype time = LibIcal::opened().icaltime_null_time();
        time.year = wall.date().year();
        time.month = wall.date().month();
        time.day = wall.date().day();
        time.is_date = like.is_date;
        if (!like.is_date) {
            time.hour = wall.time().hour();
            time.minute = wall.time().minute();
            time.second = wall.time().second();
        }
        return time;
    }

    // Names an occurrence within its series. Dates use the day number, so the user's zone plays no
    // part; times use the absolute moment, so 09:00 in a zone two hours ahead and 07:00 UTC match.
    // A date and a time are on different scales: 1 January 1970 is 2440588 as a date and 0 as
    // midnight UTC.
    static qint64 keyOf(icaltimetype time, const QDateTime& moment)
    {
        return time.is_date ? QDate(time.year, time.month, time.day).toJulianDay() : moment.toSecsSinceEpoch();
    }

    // The window includes its start and excludes its end. For 10:00 to 12:00, an event from 09:00
    // to 10:00 is out, one from 09:30 to 10:30 is in and one starting at 12:00 is out. The last
    // part lets in an event of no length at exactly 10:00, which the plain comparison would lose.
    bool overlaps(const QDateTime& start, const QDateTime& end) const
    {
        return start < m_end && (end > m_start || (end == start && start >= m_start));
    }

    void readEvent(icalcomponent* event)
    {
        icalproperty* startProperty = LibIcal::opened().icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        const icaltimetype startTime = startProperty
            ? resolved(startProperty, LibIcal::opened().icalproperty_get_dtstart(startProperty))
            : LibIcal::opened().icaltime_null_time();
        const QDateTime start = toDateTime(startTime);
        if (!start.isValid()) {
            // All lengths, keys and occurrences are derived from the start, so there is nothing to
            // go on without a readable one.
            ++m_withoutStart;
            return;
        }
        // What all occurrences have in common; keep() copies it and fills in the times.
        CalendarStoreEvent base;
        base.identifier = text(LibIcal::opened().icalcomponent_get_uid(event)).value_or(QString());
        base.title = text(LibIcal::opened().icalcomponent_get_summary(event));
        base.location = text(LibIcal::opened().icalcomponent_get_location(event));
        base.notes = text(LibIcal::opened().icalcomponent_get_description(event));
        if (icalproperty* url = LibIcal::opened().icalcomponent_get_first_property(event, ICAL_URL_PROPERTY))
            base.url = text(LibIcal::opened().icalproperty_get_url(url));
        base.isAllDay = startTime.is_date;

        // How long each occurrence lasts: whole days for all-day events, seconds otherwise. With
        // neither an end nor a duration, a day event lasts one day and a timed one no time at all.
        qint64 days = 1;
        qint64 seconds = 0;
        icalproperty* endProperty = LibIcal::opened().icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
        icalproperty* durationProperty
            = LibIcal::opened().icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
        const QDate startDate(startTime.year, startTime.month, startTime.day);
        if (endProperty) {
            const icaltimetype endTime = resolved(endProperty, LibIcal::opened().icalproperty_get_dtend(endProperty));
            // DTEND is the first day no longer included: 1 May to 3 May makes two days. An
            // unreadable end date gives 0 here, which the bounds below raise to one day.
            if (base.isAllDay)
                days = startDate.daysTo(QDate(endTime.year, endTime.month, endTime.day));
            else if (const QDateTime end = toDateTime(endTime); end.isValid())
                seconds = start.secsTo(end);
        } else if (durationProperty) {
            const qint64 length = LibIcal::opened().icaldurationtype_as_int(
                LibIcal::opened().icalproperty_get_duration(durationProperty));
            // Both units are set, as isAllDay picks one of them later. A duration of 36 hours is
            // 129600 seconds: one whole day for a day event, the full length for a timed one.
            days = length / 86400;
            seconds = length;
        }
        // An end before the start becomes one day or no time at all, and the upper bound is 3660
        // days. The bounds also keep the look-back in expandRule() finite.
        days = qBound<qint64>(1, days, kMaxEventSeconds / 86400);
        seconds = qBound<qint64>(0, seconds, kMaxEventSeconds);
        // Day events add calendar days in the user's zone. Adding 86400 seconds a day would miss
        // midnight whenever a clock change makes a day 23 or 25 hours long.
        const auto endOf = [&](const QDateTime& occurrence) {
            return base.isAllDay ? occurrence.toTimeZone(m_local).date().addDays(days).startOfDay(m_local).toUTC()
                                 : occurrence.addSecs(seconds);
        };

        icalproperty* recurrenceID
            = LibIcal::opened().icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        // Noted before the window is tested, so an occurrence moved out of the window still
        // removes the one its series would have made inside it.
        if (recurrenceID) {
            const icaltimetype original
                = resolved(recurrenceID, LibIcal::opened().icalproperty_get_recurrenceid(recurrenceID));
            const QDateTime originalStart = toDateTime(original);
            if (originalStart.isValid() && !base.identifier.isEmpty())
                m_moved.insert(qMakePair(base.identifier, keyOf(original, originalStart)));
        }
        // A changed instance stands for one occurrence, so rules it carries along are not
        // expanded.
        const bool recurs = !recurrenceID
            && (LibIcal::opened().icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
                || LibIcal::opened().icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY));
        if (!recurs) {
            if (overlaps(start, endOf(start)))
                keep(base, start, endOf(start), keyOf(startTime, start), false);
            return;
        }

        // Occurrences by key, so one made by two rules (or a rule and a date) counts once.
        std::map<qint64, QDateTime> occurrences;
        // Occurrences outside the window never enter the map. For a key already present, emplace()
        // leaves the first entry in place.
        const auto consider = [&](icaltimetype time, const QDateTime& occurrence) {
            if (overlaps(occurrence, endOf(occurrence)))
                occurrences.emplace(keyOf(time, occurrence), occurrence);
        };
        // The start is always the first occurrence, whether or not the rule would make it.
        consider(startTime, start);
        // All rules fill the same map. The last argument is how far back an occurrence may begin
        // and still reach into the window; for day events it is an estimate of 86400 seconds a
        // day.
        for (icalproperty* rule = LibIcal::opened().icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule;
             rule = LibIcal::opened().icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
            expandRule(LibIcal::opened().icalproperty_get_rrule(rule), startTime, start, consider, occurrences,
                base.isAllDay ? days * 86400 : seconds);
        for (icalproperty* date = LibIcal::opened().icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); date;
             date = LibIcal::opened().icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = LibIcal::opened().icalproperty_get_rdate(date);
            // An RDATE may hold a period in place of a time. Only the start of the period is
            // taken; the occurrence lasts as long as the event's others.
            const icaltimetype time
                = resolved(date, LibIcal::opened().icaltime_is_null_time(value.time) ? value.period.start : value.time);
            if (const QDateTime occurrence = toDateTime(time); occurrence.isValid())
                consider(time, occurrence);
        }
        // Runs after the rules and dates have been added, so that an exclusion also removes an
        // RDATE or the start itself. It matches by key and has to be written in the same form as
        // the start, date or time.
        for (icalproperty* excluded = LibIcal::opened().icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
             excluded; excluded = LibIcal::opened().icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
            const icaltimetype time = resolved(excluded, LibIcal::opened().icalproperty_get_exdate(excluded));
            if (const QDateTime moment = toDateTime(time); moment.isValid())
                occurrences.erase(keyOf(time, moment));
        }
        // The start and RDATE occurrences are marked as made by a rule too, so a changed instance
        // can replace them as well.
        for (const auto& [key, occurrence] : occurrences)
            keep(base, occurrence, endOf(occurrence), key, true);
    }

    // Walks the rule with libical's iterator and passes each time to `consider`, until the rule
    // ends, the window ends or a limit is reached. `occurrences` is the map that `consider` fills,
    // handed in only to watch its size.
    template <typename Consider>
    void expandRule(icalrecurrencetype rule, icaltimetype startTime, const QDateTime& start, const Consider& consider,
        const std::map<qint64, QDateTime>& occurrences, qint64 length)
    {
        if (rule.freq == ICAL_NO_RECURRENCE)
            return;
        Iterator iterator(LibIcal::opened().icalrecur_iterator_new(rule, startTime));
        if (!iterator) {
            ++m_badRules;
            return;
        }
        // Without a COUNT the iterator can jump to the window; with one it has to count from the start.
        // Dates and floating times jump a day early, as their zone is only applied afterwards.
        const qint64 margin = startTime.is_date || !startTime.zone ? 86400 : 1;
        // An occurrence that began before the window can still reach into it. For a zoned event of
        // two hours and a window from 10 May 00:00, the walk starts at 9 May 21:59:59, so one that
        // began at 22:30 is found.
        const QDateTime from = m_start.addSecs(-length - margin);
        // Jumps only forward: a window that opens before the event leaves the iterator at the
        // event's own start.
        if (rule.count == 0 && from > start)
            LibIcal::opened().icalrecur_iterator_set_start(iterator.get(), toIcal(from, startTime));
        for (qint64 steps = 0;; ++steps) {
            // Steps are limited for this rule and for the whole file, as a rule may take many
            // steps without a hit in the window. The clock is read only on every 1024th step to
            // keep the loop cheap.
            if (steps >= m_limits.maxStepsPerRule || m_steps >= m_limits.maxSteps
                || ((steps & 1023) == 1023 && outOfBudget())) {
                // What was found up to here stays in the map; the event is shortened, not lost.
                ++m_cutRules;
                return;
            }
            ++m_steps;
            icaltimetype time = LibIcal::opened().icalrecur_iterator_next(iterator.get());
            if (LibIcal::opened().icaltime_is_null_time(time))
                return;
            // A time that comes back without a zone gets the start's zone; toDateTime() would
            // otherwise take it for the user's wall clock.
            if (!time.zone)
                time.zone = startTime.zone;
            const QDateTime occurrence = toDateTime(time);
            // The iterator delivers times in ascending order, so the first one at or past the
            // window's end finishes the rule.
            if (!occurrence.isValid() || occurrence >= m_end)
                return;
            consider(time, occurrence);
            // The map holds the occurrences of all the event's rules, so the limit is for the
            // event and not for each rule.
            if (qsizetype(occurrences.size()) >= m_limits.maxOccurrencesPerEvent)
                return;
        }
    }

    void keep(const CalendarStoreEvent& base, const QDateTime& start, const QDateTime& end, qint64 key, bool fromRule)
    {
        // Entries that finish() later replaces by a moved instance count towards the limit too.
        if (m_found.size() >= m_limits.maxEvents) {
            ++m_droppedEvents;
            return;
        }
        CalendarStoreEvent event = base;
        event.start = start;
        event.end = end;
        m_found.append(Found { key, fromRule, std::move(event) });
    }

    QDateTime m_start;
    QDateTime m_end;
    QTimeZone m_local;
    ICalendarReader::Limits m_limits;
    // Owns the accepted time zones, and is the parent through which events and tasks find them by
    // TZID.
    Component m_calendar;
    QElapsedTimer m_clock;
    QList<Found> m_found;
    // UID and original slot of each changed occurrence, with keys from keyOf(); m_taskInstances is
    // the same for tasks.
    QSet<QPair<QString, qint64>> m_moved;
    QList<FoundTask> m_tasks;
    QSet<QPair<QString, qint64>> m_taskInstances;
    int m_droppedTasks = 0;
    // Iterator steps over all rules of the file, so many modest rules together still meet
    // maxSteps.
    qint64 m_steps = 0;
    int m_timeZones = 0;
    int m_skippedTimeZones = 0;
    int m_unreadable = 0;
    int m_withoutStart = 0;
    int m_badRules = 0;
    int m_cutRules = 0;
    int m_droppedEvents = 0;
    bool m_outOfTime = false;
};

} // namespace

ICalendarReader::Result ICalendarReader::read(
    const QByteArray& bytes, const QDateTime& start, const QDateTime& end, const QTimeZone& local, const Limits& limits)
{
    Result result;
    // Runs before libical is touched and without the lock, so the colour and the skipped blocks
    // are reported even when the library cannot be opened.
    const Scan found = scan(bytes, limits);
    result.isCalendar = found.isCalendar;
    if (!found.isCalendar)
        return result;
    result.color = parseColor(found.colorText);
    if (found.tooLarge > 0)
        result.problems.append(QStringLiteral("%1 events larger than %2 bytes were skipped")
                                   .arg(found.tooLarge)
                                   .arg(limits.maxEventBytes));
    if (found.tooDeep > 0)
        result.problems.append(QStringLiteral("%1 events nested too deeply were skipped").arg(found.tooDeep));
    if (found.malformed > 0)
        result.problems.append(
            QStringLiteral("%1 events with overlong lines or too many parameters were skipped").arg(found.malformed));

    if (LibIcal::get() == nullptr) {
        result.problems.append(QStringLiteral("libical could not be opened, so calendar files cannot be read"));
        return result;
    }
    // Declared before the Reader, so it is destroyed after it: the Reader's components are freed
    // while the lock is still held.
    QMutexLocker lock(&libicalLock());
    // Malformed input must come back as an error value, never as an abort.
    LibIcal::opened().icalerror_set_errors_are_fatal(0);
    Reader reader(start.toUTC(), end.toUTC(), local, limits);
    // Time zones first: events and tasks anywhere in the file may refer to them.
    for (const Block& block : found.blocks)
        if (block.kind == Block::Kind::timeZone)
            reader.addTimeZone(bytes.mid(block.begin, block.end - block.begin));
    // Without a valid window the events are left unread, while the tasks, which need no window,
    // still are read.
    const bool hasWindow = start.isValid() && end.isValid();
    for (const Block& block : found.blocks) {
        const QByteArray part = bytes.mid(block.begin, block.end - block.begin);
        // Events and tasks share one budget in file order, so whichever spends it ends the reading
        // of both.
        if (block.kind == Block::Kind::event && hasWindow && !reader.addEvent(part))
            break;
        if (block.kind == Block::Kind::task && !reader.addTask(part))
            break;
    }
    reader.finish(result);
    return result;
}

} // namespace quorvelle
